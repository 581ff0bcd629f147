/*
 * Tests the PDF text printer end to end. make_pdf_text_printer builds a Text_printer with a PDF
 * driver, text goes in through operator<< or a Page_formatter, and the file is read back with the
 * pdf_checks helpers. The cases check the font size and lines per page for each layout and the
 * validity of multi-page A4 files. They check how characters are written and that empty, failed or
 * interrupted printouts leave an existing target as it was, with no stray files. They also check
 * that write errors name their file and that leftovers of killed printouts are removed.
 */
#include "printing/pdf_driver.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "printing/comma_decimal_locale.h"
#include "printing/page_formatter.h"
#include "support/abandoned_temporaries.h"
#include "support/expect_error.h"
#include "support/pdf_checks.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::read_file;
using testing::Temporary_folder;

int lines_per_page(const Text_printer& printer) {
  // Reaches through the printer to its driver for the number of lines a page holds under the
  // chosen layout.
  return printer.implementation().driver().lines_per_page();
}

TEST(pdf_driver_test, the_font_fills_the_print_width_and_a_page_holds_the_lines_that_fit) {
  // With a locale whose decimal mark is a comma, the numbers in the PDF must still use a full
  // stop.
  const testing::Comma_decimal_locale danish_numbers;
  struct Case {
    Print_layout layout;
    int lines_per_page;
    const char* font;  // the font command, size in points
    const char* media_box;
  };
  // A layout gives characters per line and whether the page is portrait. The font is scaled so 132
  // characters fill the print width, which makes it smaller on the narrower portrait page and lets
  // 101 lines fit there against 44 in landscape. The leading is 1.2 times the font size, for
  // example 9.59198 × 1.2 = 11.5104.
  const Case cases[] = {
      {{132, false}, 44, "/F1 9.59198 Tf\n56.6929 538.583 Td\n11.5104 TL\n", "[0 0 841.89 595.276]"},
      {{132, true}, 101, "/F1 6.47817 Tf\n56.6929 816.378 Td\n7.7738 TL\n", "[0 0 595.276 841.89]"},
      {{80, true}, 61, "/F1 10.689 Tf\n56.6929 816.378 Td\n12.8268 TL\n", "[0 0 595.276 841.89]"},
  };
  const Temporary_folder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    // Each case reuses the same path, so each finish replaces the file of the case before.
    const auto path = folder / "udskrift.pdf";
    auto printer = make_pdf_text_printer(c.layout, path);
    EXPECT_EQ(lines_per_page(*printer), c.lines_per_page);
    *printer << "første linje\n";
    printer->finish();
    const std::string pdf = read_file(path);
    EXPECT_NE(pdf.find(c.font), std::string::npos);
    EXPECT_NE(pdf.find(c.media_box), std::string::npos);
  }
}

TEST(pdf_driver_test, full_pages_in_portrait_and_landscape_make_valid_a4_documents) {
  struct Case {
    bool portrait;
    int pages;
    const char* page_size;
  };
  const Case cases[] = {
      {true, 1, "595.276 x 841.89 pts (A4)"},
      {true, 3, "595.276 x 841.89 pts (A4)"},
      {false, 1, "841.89 x 595.276 pts (A4)"},
      {false, 3, "841.89 x 595.276 pts (A4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pages) + (c.portrait ? " portrait" : " landscape"));
    const Temporary_folder folder;
    const auto path = folder / "udskrift.pdf";
    auto printer = make_pdf_text_printer({132, c.portrait}, path);
    // The text fills whole pages exactly, so the page count shows that a full last page adds no
    // extra page.
    const int lines = lines_per_page(*printer) * c.pages;
    for (int line = 1; line <= lines; ++line) *printer << "Linje " << line << " af " << lines << "\n";
    printer->finish();
    testing::expect_valid_pdf(path);
    testing::expect_cross_references_point_at_their_objects(read_file(path));
    EXPECT_EQ(testing::pdf_info(path, "Pages"), std::to_string(c.pages));
    EXPECT_EQ(testing::pdf_info(path, "Page size"), c.page_size);
    const std::string text = testing::pdf_text(path);
    EXPECT_NE(text.find("Linje " + std::to_string(lines) + " af "), std::string::npos);
    // Only the finished file is left, and no temporary from the writing remains beside it.
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"udskrift.pdf"});
  }
}

TEST(pdf_driver_test, text_reads_back_with_danish_letters_and_the_characters_pdf_escapes) {
  const Temporary_folder folder;
  const auto path = folder / "tegn.pdf";
  // This overload takes the width, the portrait flag and the path as separate arguments.
  auto printer = make_pdf_text_printer(80, true, path);
  *printer << "æøå ÆØÅ € ( ) \\ \" \xC4\x81 slut\n";
  printer->finish();
  testing::expect_valid_pdf(path);
  // Danish letters, the euro sign and the characters that PDF strings escape read back as written.
  // A character with no place in that set comes back as "?".
  EXPECT_NE(testing::pdf_text(path).find("æøå ÆØÅ € ( ) \\ \" ? slut"), std::string::npos) << testing::pdf_text(path);
}

TEST(pdf_driver_test, a_formatted_printout_has_its_headings_and_page_numbers_on_every_page) {
  const Temporary_folder folder;
  const auto path = folder / "kontokort.pdf";
  auto printer = make_pdf_text_printer({132, false}, path);
  {
    Page_formatter formatter(*printer);
    formatter.add_heading("Kontokort 1000 Kasse");
    formatter.add_heading("Regnskab 2024 - Tømrer Hansen ApS");
    // Fifty lines do not fit on one landscape page of 44 lines less the heading block, so there
    // must be two pages. The day of the date runs from 1 to 28 and then starts over.
    for (int line = 1; line <= 50; ++line) formatter << "2024-01-" << line % 28 + 1 << "  Bilag " << line << "\n";
  }
  printer->finish();
  testing::expect_valid_pdf(path);
  EXPECT_EQ(testing::pdf_info(path, "Pages"), "2");
  const std::string text = testing::pdf_text(path);
  for (const char* expected : {"Kontokort 1000 Kasse", "Side 1 af 2", "Side 2 af 2", "Tømrer Hansen ApS", "Bilag 50"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST(pdf_driver_test, an_empty_printout_writes_nothing_and_says_so) {
  const Temporary_folder folder;
  const auto path = folder / "udskrift.pdf";
  testing::write_file(path, "forrige udskrift");
  auto printer = make_pdf_text_printer({132, false}, path);
  // finish() with no text throws, and the earlier file stays as it was.
  testing::expect_runtime_error([&] { printer->finish(); }, "Intet at udskrive");
  EXPECT_EQ(read_file(path), "forrige udskrift");
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"udskrift.pdf"});
}

TEST(pdf_driver_test, a_printout_ended_by_an_exception_leaves_the_old_file) {
  const Temporary_folder folder;
  const auto path = folder / "udskrift.pdf";
  testing::write_file(path, "forrige udskrift");
  try {
    auto printer = make_pdf_text_printer({132, false}, path);
    *printer << "halv udskrift\n";
    // The printer is destroyed by the unwinding without finish(), and that must not replace the
    // target.
    throw std::runtime_error("opgaven fejlede");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(read_file(path), "forrige udskrift");
  { *make_pdf_text_printer({132, false}, path) << "færdig udskrift\n"; }
  EXPECT_NE(testing::pdf_text(path).find("færdig udskrift"), std::string::npos);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"udskrift.pdf"});
}

TEST(pdf_driver_test, a_target_that_cannot_be_written_is_named_in_the_error) {
  const Temporary_folder folder;
  fs::create_directory(folder / "mappe");
  struct Case {
    fs::path path;
    std::string message;
  };
  // A missing folder fails when the file is opened. A folder at the target name fails only when
  // the finished document is written over it, and /dev/full is refused at opening. Each message
  // holds the path and a reason.
  const Case cases[] = {
      {folder / "findes-ikke" / "x.pdf",
       "Filen '" + (folder / "findes-ikke" / "x.pdf").string() +
           "' kunne ikke åbnes\nFilen eller mappen findes ikke."},
      {folder / "mappe", "Fejl ved skrivning af PDF-dokumentet til filen \"" + (folder / "mappe").string() +
                             "\"\nDer står en mappe med samme navn."},
      {"/dev/full", "Filen '/dev/full' kunne ikke åbnes\nDer er ikke adgang til at skrive her."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testing::expect_runtime_error(
        [&] {
          auto printer = make_pdf_text_printer({132, false}, c.path);
          *printer << "tekst\n";
          printer->finish();
        },
        c.message);
  }
  // A failed printout must not disturb the device or the folder, and it must leave no temporaries
  // behind.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_directory(folder / "mappe"));
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"mappe"});
}

// Runs in a forked child: writes beyond a small size limit fail with EFBIG, as on a full disk.
[[noreturn]] void print_beyond_size_limit(const fs::path& path) {
  // With SIGXFSZ ignored, going over the size limit makes the write fail with EFBIG instead of
  // ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  // The soft limit is 20000 bytes and the hard limit is unchanged. 2000 lines of 132 characters go
  // far past it.
  const rlimit limit{20000, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
  try {
    auto printer = make_pdf_text_printer({132, false}, path);
    for (int line = 0; line < 2000; ++line) *printer << std::string(132, 'x') << "\n";
    printer->finish();
  } catch (const std::runtime_error& error) {
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &unlimited);  // the death test's record of stderr is a file too
    std::fputs(error.what(), stderr);
    // The exit code tells the parent what happened: 0 for the expected message, 2 for another
    // runtime_error, and 3 if printing ended with no error. std::_Exit ends the child at once
    // without running destructors.
    std::_Exit(error.what() == "Fejl ved skrivning af PDF-dokumentet til filen \"" + path.string() +
                                   "\"\nFilen bliver større end drevet tillader."
                   ? 0
                   : 2);
  }
  std::_Exit(3);
}

TEST(pdf_driver_death_test, a_write_error_is_reported_and_the_old_file_stays) {
  const Temporary_folder folder;
  const auto path = folder / "udskrift.pdf";
  testing::write_file(path, "forrige udskrift");
  // The death test runs the function in a child process, so the size limit never touches the
  // parent, which then checks the old file and the folder.
  EXPECT_EXIT(print_beyond_size_limit(path), ::testing::ExitedWithCode(0), "Fejl ved skrivning af PDF-dokumentet");
  EXPECT_EQ(read_file(path), "forrige udskrift");
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"udskrift.pdf"});
}

// A printout killed while it wrote leaves its temporary file in the user's folder; the next
// printout there removes it, and only it.
TEST(pdf_driver_test, a_printout_tidies_what_killed_printouts_left_in_the_folder) {
  const Temporary_folder folder;
  const testing::Abandoned_temporaries leftovers(folder.path(), "udskrift.pdf");
  { *make_pdf_text_printer({132, false}, folder / "udskrift.pdf") << "tekst\n"; }
  // After one printout, the names left besides the target must be just those that
  // Abandoned_temporaries says to keep.
  EXPECT_EQ(leftovers.names_besides({"udskrift.pdf"}), leftovers.kept());
}

}  // namespace
}  // namespace valnor
