/*
 * Tests the text printer, a stream whose text is cut into lines and pages and handed to a
 * recording driver that logs each driver call as a string. Each printed line is logged as
 * "n:text", where n counts lines from 0 within the page, between begin_page and end_page inside
 * begin_document and end_document. The cases cover line width, control and stray UTF-8 bytes, form
 * feeds, full pages and flushes. They also cover how a failing or unready driver, a missing finish
 * and an exception change the calls the driver sees.
 */
#include "printing/text_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "printing/recording_driver.h"
#include "support/expect_error.h"
#include "support/log_capture.h"

namespace valnor {
namespace {

using testing::Driver_record;
using testing::Recording_driver;
using testing::recording_text_printer;
using Calls = std::vector<std::string>;

// The calls of a document whose one page holds the lines given as "n:text".
Calls one_page(const Calls& lines) {
  // Every document opens with these two calls before its first line, and the page and document are
  // closed in the reverse order.
  Calls calls{"begin_document", "begin_page"};
  calls.insert(calls.end(), lines.begin(), lines.end());
  calls.insert(calls.end(), {"end_page", "end_document"});
  return calls;
}

TEST(text_printer_test, cuts_lines_and_pages_as_the_driver_asks) {
  // Forty one-byte letters and forty two-byte "æ" make 120 bytes but 80 characters, so at width 80
  // the whole string must still fill exactly one line.
  const std::string eighty_with_ae = std::string(40, 'a') + [] {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "æ";
    return text;
  }();
  struct Case {
    const char* label;
    int characters_per_line;
    std::string input;
    Calls expected;
  };
  const Case cases[] = {
      {"a line without its newline is printed at the end", 80, "abc", one_page({"0:abc"})},
      {"a long line becomes lines of the width, cut without regard to words", 80, std::string(170, 'x') + "\n",
       one_page({"0:" + std::string(80, 'x'), "1:" + std::string(80, 'x'), "2:" + std::string(10, 'x')})},
      {"widths count characters, not bytes", 80, eighty_with_ae + "\n", one_page({"0:" + eighty_with_ae})},
      {"two newlines give the line and an empty line", 80, "abc\n\n", one_page({"0:abc", "1:"})},
      {"tabs, carriage returns and other controls are dropped", 80, "a\tb\rc\x01\n", one_page({"0:abc"})},
      {"a width of 0 is taken as 1", 0, "ab\n", one_page({"0:a", "1:b"})},
      {"continuation bytes without a lead byte are dropped", 80, "\x80\xBF\n", one_page({"0:"})},
      {"a lone continuation byte inside the text is dropped too", 80, "a\x80" "b\n", one_page({"0:ab"})},
      {"a form feed ends the page and the next line starts another", 80, "a\fb\n",
       {"begin_document", "begin_page", "0:a", "end_page", "begin_page", "0:b", "end_page", "end_document"}},
      {"a form feed with no page started gives an empty page", 80, "\f",
       {"begin_document", "begin_page", "end_page", "end_document"}},
  };
  // Each case builds its own record and printer, so the calls of one case never mix with
  // another's.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Driver_record record;
    // Designated initializers set only the named driver option and leave the others at the values
    // the option struct gives them.
    auto printer = recording_text_printer(record, {.characters_per_line = c.characters_per_line});
    *printer << c.input;
    // The first case shows that finish prints a last line that has no newline and then closes the
    // page and the document.
    printer->finish();
    EXPECT_EQ(record.calls, c.expected);
  }
}

TEST(text_printer_test, a_flush_prints_the_text_gathered_so_far_as_a_line) {
  Driver_record record;
  auto printer = recording_text_printer(record, {});
  *printer << "del" << std::flush << "vis\n";
  printer->finish();
  EXPECT_EQ(record.calls, one_page({"0:del", "1:vis"}));
}

// Every page holds exactly the lines that fit: a line more would stand in the bottom margin.
TEST(text_printer_test, a_full_page_ends_by_itself_and_a_form_feed_after_it_adds_no_empty_page) {
  struct Case {
    const char* label;
    std::string input;
    int pages;
  };
  // With 30 lines per page, lines are numbered 0 to 29, so the 31st newline opens a second page
  // whose only line is "0:".
  const Case cases[] = {
      {"30 lines fill one page", std::string(30, '\n'), 1},
      {"the 31st line starts the second page", std::string(31, '\n'), 2},
      {"a form feed after exactly a full page ends nothing more", std::string(30, '\n') + "\f", 1},
      {"a second form feed gives an empty page", std::string(30, '\n') + "\f\f", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Driver_record record;
    auto printer = recording_text_printer(record, {.lines_per_page = 30});
    *printer << c.input;
    printer->finish();
    // The begin_page and end_page counts must match, so every opened page is also closed.
    EXPECT_EQ(std::count(record.calls.begin(), record.calls.end(), "begin_page"), c.pages);
    EXPECT_EQ(std::count(record.calls.begin(), record.calls.end(), "end_page"), c.pages);
    // Exactly one "29:" and no "30:" in every case proves no page ever holds more than 30 lines,
    // and the short second page never reaches 29.
    EXPECT_EQ(std::count(record.calls.begin(), record.calls.end(), "29:"), 1);
    EXPECT_EQ(std::count(record.calls.begin(), record.calls.end(), "30:"), 0);
  }
}

TEST(text_printer_test, nothing_written_is_nothing_to_print_and_the_driver_is_given_up) {
  Driver_record record;
  auto printer = recording_text_printer(record, {});
  // Finish throws when nothing was written, and the record shows the driver was only closed, with
  // no document begun.
  testing::expect_runtime_error([&] { printer->finish(); }, "Intet at udskrive");
  EXPECT_EQ(record.calls, Calls{"close"});
}

TEST(text_printer_test, the_first_driver_error_ends_the_printout_and_finish_reports_it) {
  const testing::Log_capture log;
  Driver_record record;
  // With the driver set to fail, only the first line reaches it, and "anden" and later lines never
  // appear in the record.
  auto printer = recording_text_printer(record, {.failing_line = 2});
  *printer << "første\nanden\ntredje\n";
  // The stream turns bad as soon as the failing write happens, before finish is called.
  EXPECT_TRUE(printer->bad());
  *printer << "fjerde\n";
  testing::expect_runtime_error([&] { printer->finish(); }, "papiret er sluppet op");
  // After a driver error no end_page or end_document is sent, and the driver is only closed.
  EXPECT_EQ(record.calls, (Calls{"begin_document", "begin_page", "0:første", "close"}));
  const std::string logged = log.text();
  const std::string line = "Text_printer::Implementation::flush: papiret er sluppet op";
  EXPECT_NE(logged.find(line), std::string::npos);
  // Comparing the first and last position of the message proves the error is logged exactly once,
  // though more text and finish follow it.
  EXPECT_EQ(logged.find(line), logged.rfind(line));
}

TEST(text_printer_test, a_driver_that_is_not_ready_gives_a_bad_stream_that_prints_nothing) {
  Driver_record record;
  // An unready driver makes the stream bad from the start. Finish then throws nothing, and the
  // driver gets no call at all, not even close.
  auto printer = recording_text_printer(record, {.ready = false});
  EXPECT_TRUE(printer->bad());
  *printer << "abc\n";
  printer->finish();
  EXPECT_EQ(record.calls, Calls{});
}

TEST(text_printer_test, without_finish_the_end_of_the_printer_finishes_unless_an_exception_ends_it) {
  {
    Driver_record record;
    { *recording_text_printer(record, {}) << "abc"; }
    EXPECT_EQ(record.calls, one_page({"0:abc"}));
  }
  Driver_record record;
  try {
    auto printer = recording_text_printer(record, {});
    *printer << "halvt færdig\n";
    // The printer is destroyed while this exception unwinds, and then the driver is only closed,
    // with the page and document left open.
    throw std::runtime_error("opgaven fejlede");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(record.calls, (Calls{"begin_document", "begin_page", "0:halvt færdig", "close"}));
}

}  // namespace
}  // namespace valnor
