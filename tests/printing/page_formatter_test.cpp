/*
 * Tests Page_formatter and format_print_cell by printing through a recording driver and rebuilding
 * each page from the driver's call record. print() builds a recording text printer from a
 * Printout, gives the formatter its headings and then its body, and lets the formatter go out of
 * scope before finish(). printed_pages then splits the record at each begin_page and keeps the
 * text of each line entry. The cases cover the heading block with its page stamp and time of
 * printing, fitting headings and body lines to the width, broken UTF-8, overfull headings, an
 * empty body, too narrow lines and the column formatting on its own.
 */
#include "printing/page_formatter.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/checks.h"
#include "core/utf_convert.h"
#include "printing/print_cell_format.h"
#include "printing/recording_driver.h"
#include "support/log_capture.h"

namespace valnor {
namespace {

using testing::Driver_record;
using testing::recording_text_printer;
using Page = std::vector<std::string>;

// The printed lines of each page, as the driver received them.
std::vector<Page> printed_pages(const Driver_record& record) {
  // Assumes a begin_page entry comes before any line entry, because back() is taken on the page
  // list. Entries such as begin_document or end_page hold no colon and are skipped.
  std::vector<Page> pages;
  for (const std::string& call : record.calls) {
    if (call == "begin_page") pages.emplace_back();
    // Only the first colon ends the line number prefix, so a printed line that holds colons
    // itself, such as the time stamp, is kept whole.
    const auto colon = call.find(':');
    if (colon != std::string::npos) pages.back().push_back(call.substr(colon + 1));
  }
  return pages;
}

// The defaults give an 80 by 30 page with two headings, so each test sets only the fields it
// varies, through designated initializers.
struct Printout {
  int characters_per_line = 80;
  int lines_per_page = 30;
  std::vector<std::string> headings = {"Kontokort", "Regnskab 2024"};
  std::string body;
};

// The record is passed in so a test can look at it even when no page comes out. finish() runs
// under call_ignoring_exceptions, so a printout that ends badly still returns the pages recorded
// so far.
std::vector<Page> print(const Printout& printout, Driver_record& record) {
  auto printer = recording_text_printer(
      record, {.characters_per_line = printout.characters_per_line, .lines_per_page = printout.lines_per_page});
  {
    // The formatter lives in its own scope so its destructor, which does the formatting work as
    // the log test shows, runs before finish().
    Page_formatter formatter(*printer);
    for (const std::string& heading : printout.headings) formatter.add_heading(heading);
    formatter << printout.body;
  }
  call_ignoring_exceptions([&] { printer->finish(); });
  return printed_pages(record);
}

std::vector<Page> print(const Printout& printout) {
  Driver_record record;
  return print(printout, record);
}

// Gives count lines "linje 1" up to "linje count", so the last printed line tells how many body
// lines came through.
std::string numbered_lines(int count) {
  std::string body;
  for (int i = 1; i <= count; ++i) body += "linje " + std::to_string(i) + "\n";
  return body;
}

TEST(page_formatter_test, each_page_has_the_heading_block_and_fills_the_printers_page) {
  struct Case {
    const char* label;
    std::vector<std::string> headings;
    int body_lines;  // on a page of 30 lines
  };
  const Case cases[] = {
      {"two headings leave 28 body lines", {"Kontokort", "Regnskab 2024"}, 28},
      {"no heading still takes the two lines of the page stamp", {}, 28},
      {"four headings leave 26", {"Kontokort", "Regnskab 2024", "Konto 1000", "Fra 2024-01-01"}, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto pages = print({.headings = c.headings, .body = numbered_lines(c.body_lines + 1)});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 30u);
    EXPECT_EQ(pages[0].back(), "linje " + std::to_string(c.body_lines));
    EXPECT_EQ(pages[1].back(), "linje " + std::to_string(c.body_lines + 1));
    // The stamp on the first line counts all the pages, here 2.
    EXPECT_NE(pages[0][0].find("Side 1 af 2"), std::string::npos);
    EXPECT_NE(pages[1][0].find("Side 2 af 2"), std::string::npos);
  }
}

TEST(page_formatter_test, the_first_heading_lines_carry_page_number_and_time_of_printing) {
  const auto pages = print({.headings = {"Kontokort", "Regnskab 2024", "Konto 1000 Kasse"}, .body = "første\n"});
  ASSERT_EQ(pages.size(), 1u);
  // The first heading sits in a 57-character left column with no cut mark, followed by 12 spaces
  // and the stamp: 57 + 12 + 11 = 80 characters.
  EXPECT_EQ(pages[0][0], format_print_cell({57, Print_cell_format::left, false}, "Kontokort") +
                             std::string(12, ' ') + "Side 1 af 1");
  // The second heading, 13 characters plus 44 spaces, fills the same 57 columns, followed by 4
  // spaces and a 19-character time stamp: 80 in all.
  EXPECT_TRUE(std::regex_match(pages[0][1], std::regex("Regnskab 2024 {44} {4}\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")))
      << pages[0][1];
  EXPECT_EQ(pages[0][2], "Konto 1000 Kasse");
  EXPECT_EQ(pages[0][3], "første");
}

TEST(page_formatter_test, headings_are_fitted_to_the_line) {
  const std::string long_heading(70, 'h');
  const auto pages = print({.headings = {long_heading, "kort", std::string(90, 'x')}, .body = "x\n"});
  ASSERT_EQ(pages.size(), 1u);
  // The 70-character heading is cut to 54 characters plus "..." to fit its 57 columns, and the
  // stamp still follows it.
  EXPECT_EQ(pages[0][0], std::string(54, 'h') + "..." + std::string(12, ' ') + "Side 1 af 1");
  EXPECT_EQ(pages[0][1].substr(0, 57), "kort" + std::string(53, ' '));
  // A heading after the stamp lines has the whole width of 80: 77 characters plus "...".
  EXPECT_EQ(pages[0][2], std::string(77, 'x') + "...");
}

TEST(page_formatter_test, body_lines_wrap_at_the_printers_width) {
  const std::string full(80, 'a');
  const auto pages = print({.body = full + "\n" + full + "b\n"});
  ASSERT_EQ(pages.size(), 1u);
  // An exactly 80-character line stays whole and an 81-character line breaks after 80. The slice
  // starts at 2 to skip the two stamp lines.
  EXPECT_EQ(Page(pages[0].begin() + 2, pages[0].end()), (Page{full, full, "b"}));
}

TEST(page_formatter_test, broken_utf8_shows_as_the_replacement_character_and_counts_as_one) {
  const std::string replacement(replacement_character_text);
  // Each bad byte or cut-off sequence becomes one replacement character that takes one column.
  // With 79 x's the replacement fills the 80th column, so "y" goes onto the next line.
  const auto pages = print({.body = "a\xFF" "b\n\xC3" "c\n\xE6\xF8\n" + std::string(79, 'x') + "\x80" "y\n"});
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Page(pages[0].begin() + 2, pages[0].end()),
            (Page{"a" + replacement + "b", replacement + "c", replacement + replacement,
                  std::string(79, 'x') + replacement, "y"}));
}

// The printer cannot hold such a page and breaks it in two, but the printout still ends.
TEST(page_formatter_test, headings_that_fill_the_page_still_leave_one_body_line) {
  Page lines;
  // Five headings fill a 4-line page, yet each page still gets one body line: 5 heading lines plus
  // 1 body line make two 6-line pages, 12 lines in all.
  for (const Page& page : print({.lines_per_page = 4, .headings = {"a", "b", "c", "d", "e"}, .body = "1\n2\n"}))
    lines.insert(lines.end(), page.begin(), page.end());
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_NE(lines[0].find("Side 1 af 2"), std::string::npos);
  EXPECT_EQ(lines[5], "1");
  EXPECT_NE(lines[6].find("Side 2 af 2"), std::string::npos);
  EXPECT_EQ(lines[11], "2");
}

TEST(page_formatter_test, no_body_text_prints_nothing_at_all) {
  Driver_record record;
  // The formatter gets a heading but no body text, and finish() is never called. Not even
  // begin_document may reach the driver.
  auto printer = recording_text_printer(record, {});
  {
    Page_formatter formatter(*printer);
    formatter.add_heading("Kontokort");
  }
  EXPECT_TRUE(record.calls.empty());
}

TEST(page_formatter_test, a_line_width_below_53_is_logged_and_prints_nothing) {
  const testing::Log_capture log;
  Driver_record record;
  // The width of 52 is reported through the log from the formatter's destructor rather than
  // thrown, and no page reaches the driver.
  print({.characters_per_line = 52, .body = "tekst\n"}, record);
  EXPECT_EQ(printed_pages(record), std::vector<Page>{});
  EXPECT_NE(log.text().find("~Page_formatter: Intern fejl: for lille linjebredde"), std::string::npos);
}

TEST(format_print_cell_test, fits_a_text_to_its_column) {
  struct Case {
    Print_cell_format format;
    const char* text;
    const char* expected;
  };
  // A fourth field of true makes the column give way at word boundaries. With 13 columns "Andet
  // salg..." fits. With 12 only "Andet" fits before the mark and is padded to 12, while without
  // the flag the cut falls inside a word. With 9 columns the first word alone does not fit, so it
  // is cut to 6 characters plus "...".
  const Case cases[] = {
      {{8, Print_cell_format::left, true}, "abcdefghij", "abcde..."},  // cut and marked
      {{5, Print_cell_format::left, true}, "abcdefghij", "abcde"},     // too narrow for the mark
      {{5, Print_cell_format::left, false}, "abcdefghij", "$$$$$"},    // never shown cut off
      {{5, Print_cell_format::centre, false}, "ab", " ab  "},          // the odd space goes right
      {{5, Print_cell_format::right, false}, "ab", "   ab"},
      {{5, Print_cell_format::left, false}, "æø", "æø   "},            // characters, not bytes
      {{5, 7, false}, "ab", ""},                                         // no such alignment
      // A column giving way keeps whole words, as far as the first one fits.
      {{13, Print_cell_format::left, true, true}, "Andet salg i alt", "Andet salg..."},
      {{12, Print_cell_format::left, true, true}, "Andet salg i alt", "Andet...    "},
      {{12, Print_cell_format::left, true}, "Andet salg i alt", "Andet sal..."},  // other columns
      {{11, Print_cell_format::right, true, true}, "Salg af varer", " Salg af..."},
      {{9, Print_cell_format::left, true, true}, "Egenkapital", "Egenka..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_print_cell(c.format, c.text), c.expected);
  }
}

}  // namespace
}  // namespace valnor
