/*
 * Tests write_note_pdf, which turns a free-text note into a PDF named notat.pdf and returns its
 * path. Each test first opens a Program_temporary_folder, and later checks whether that folder is
 * still empty. The PDF is read back with the pdf_checks helpers: pdf_info gives the page count,
 * and fixed_width_lines splits the text using the Courier width defined below. The last two tests
 * link the writer to other parts. One attaches two returned paths to the voucher store in turn.
 * The other injects a file fault and expects no path and an empty folder.
 */
#include "book_printing/note_pdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "printing/pdf_printer.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "support/pdf_checks.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/vouchers/daybook_vouchers.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::Temporary_folder;

// Courier at the size that makes 80 characters fill the print width of A4 in portrait.
const double character_width = mm_to_points(Pdf_geometry::a4(true).print_width_mm) / 80;

// Gives count copies of letter; for example, letters(100) is the 100-character word that has to be
// cut into 80 + 20.
std::string letters(int count, char letter = 'a') { return std::string(static_cast<std::size_t>(count), letter); }

TEST(note_pdf_test, an_empty_note_writes_nothing) {
  const testing::Program_temporary_folder temporary;
  // An empty note gives an empty path, and is_empty confirms that nothing was created for it.
  EXPECT_EQ(write_note_pdf(""), fs::path());
  EXPECT_TRUE(temporary.is_empty());
}

TEST(note_pdf_test, a_note_reads_back_in_lines_of_at_most_80_characters) {
  const testing::Program_temporary_folder temporary;
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a short note", "Kvittering bortkommet", {"Kvittering bortkommet"}},
      {"100 letters without a blank", letters(100), {letters(80), letters(20)}},
      {"a blank as the 81st character", letters(80, 'b') + " videre", {letters(80, 'b'), "videre"}},
      {"Danish letters", "Æble, Ørsted og Åge\nbetalte kontant", {"Æble, Ørsted og Åge", "betalte kontant"}},
      {"a character PDF cannot show", "Pris \xE2\x82\xAC 5 \xC4\x81", {"Pris € 5 ?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path pdf = write_note_pdf(c.text);
    ASSERT_EQ(pdf.filename(), "notat.pdf");
    testing::expect_valid_pdf(pdf);
    EXPECT_EQ(testing::pdf_info(pdf, "Pages"), "1");
    // Blank lines that fill out the rest of the page come back as trailing empty strings, and
    // these are dropped before comparing.
    std::vector<std::string> lines = testing::fixed_width_lines(pdf, character_width);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(note_pdf_test, a_note_of_blanks_and_line_breaks_is_not_empty) {
  const testing::Program_temporary_folder temporary;
  // Blanks, a tab and line breaks count as content, so only the truly empty string gives no file.
  const fs::path pdf = write_note_pdf("  \n\t\n ");
  ASSERT_FALSE(pdf.empty());
  testing::expect_valid_pdf(pdf);
  EXPECT_EQ(testing::pdf_info(pdf, "Pages"), "1");
}

TEST(note_pdf_test, sixty_two_lines_take_two_pages) {
  const testing::Program_temporary_folder temporary;
  std::string text;
  for (int line = 1; line <= 62; ++line) text += "Linje " + std::to_string(line) + "\n";
  const fs::path pdf = write_note_pdf(text);
  testing::expect_valid_pdf(pdf);
  EXPECT_EQ(testing::pdf_info(pdf, "Pages"), "2");
  const std::string read = testing::pdf_text(pdf);
  EXPECT_NE(read.find("Linje 61\n\f"), std::string::npos) << read;  // the last line of page 1
  EXPECT_NE(read.find("Linje 62"), std::string::npos);
}

// Each note has a folder of its own, so two notes in a row are both attached, one after the
// other under the same voucher.
TEST(note_pdf_test, two_notes_are_two_files_both_attached) {
  const testing::Program_temporary_folder temporary;
  const Temporary_folder book;
  // The voucher store lives in its own temporary book folder, apart from the folder that holds the
  // notes.
  Daybook_vouchers vouchers(book / "kladdebilag.csv", book / "kladdebilag", 0);
  const fs::path first = write_note_pdf("første");
  const fs::path second = write_note_pdf("anden");

  EXPECT_NE(first.parent_path(), second.parent_path());
  vouchers.add(Transaction_or_invoice_number("5"), first);
  vouchers.add(Transaction_or_invoice_number("5"), second);

  std::vector<int> sequences;
  for (const Daybook_voucher_record& record : vouchers.voucher_list()) {
    EXPECT_EQ(record.original_filename, "notat.pdf");
    sequences.push_back(record.sequence);
  }
  // Both attachments keep the name notat.pdf and get sequence numbers 1 and 2 under voucher 5, in
  // the order they were added.
  EXPECT_EQ(sequences, (std::vector<int>{1, 2}));
}

// The path comes back only for a finished document; a note whose file could not be put in
// place leaves no path to attach and no folder behind.
TEST(note_pdf_test, a_note_that_cannot_be_written_gives_no_file_to_attach) {
  const testing::Program_temporary_folder temporary;
  // Only file calls whose target is named notat.pdf fail, so every other step of writing the note
  // still works.
  testing::Faulty_file_calls calls([](const fs::path& path) { return path.filename() == "notat.pdf"; });
  fs::path written;
  std::string message;
  {
    // The override of file calls lasts only to the end of this block, so the checks below run with
    // normal file calls.
    const platform::Scoped_file_calls in_place(calls);
    message = testing::message_of<std::runtime_error>([&] { written = write_note_pdf("Kvittering bortkommet"); });
  }
  // rfind(text, 0) == 0 is a prefix test: the message must begin with the error text, followed by
  // a file path inside the temporary folder.
  EXPECT_EQ(message.rfind("Fejl ved skrivning af PDF-dokumentet til filen \"" + temporary.path().string(), 0), 0u)
      << message;
  EXPECT_TRUE(written.empty());
  // When the check fails, it reports how many names were left behind.
  EXPECT_TRUE(temporary.is_empty()) << testing::names_in(temporary.path()).size();
}

}  // namespace
}  // namespace valnor
