/*
 * Checks the table of voucher files posted with a book's daybook: its rows and cells, where its
 * cursor starts, showing the cursor row's file, and exporting chosen files into a folder. Each
 * test posts three files through Posted_book, builds a Posted_voucher_files from the book's
 * vouchers, a Vouchers_panel_context and a requested voucher number, and checks its answers. The
 * context is taken by reference and written to: the constructor stores the requested number in it
 * and cursor_moved clears it, so a later table built on the same context starts from what the
 * earlier one left. Exports ask about existing files through an Answers callback and remember the
 * target folder in the user files under voucher_copy_folder_key.
 */
#include "talvero_engine/voucher_files/posted_voucher_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/column_test_support.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_engine/voucher_files/posted_voucher_files_fixture.h"
#include "talvero_engine/voucher_files/recorded_opener.h"
#include "talvero_engine/voucher_fixtures.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::number;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;
using Cursor_cell = Posted_voucher_files::Cursor_cell;
using Existing_file = Posted_voucher_files::Existing_file;

// Indexed by table row: the tests expect row i to show stored_names[i], so voucher 2's "bilag"
// file comes before its "husleje" file even though the fixture adds husleje first.
const std::vector<std::string>& stored_names = testing::posted_voucher_file_names;

// A book of 2024 whose daybook was posted with one file for voucher 1 and two for voucher 2.
struct Posted_book {
  // Must stay before book: members are initialised in declaration order, and book is made by this
  // environment.
  testing::Book_environment environment;
  Book book = environment.new_book("A");
  Temporary_folder sources;

  Posted_book() {
    // Set before posting, since the fixture's postings are dated 2024 and the book must allow
    // them.
    environment.temporary_settings.allow_old_vouchers = true;
    testing::post_daybook_with_voucher_files(book, sources.path());
  }

  // The folder of stored files; tests read the originals here to compare them with copies, or
  // delete one to make a copy fail.
  const fs::path& voucher_folder() const { return book.vouchers().voucher_folder(); }
  Talvero_user_files& settings() { return environment.user_files; }
};

// Answers each question with the next answer, and remembers what it was asked about.
struct Answers {
  std::vector<Existing_file> answers;
  std::vector<fs::path> asked;

  // The returned callback captures this object, so the Answers must outlive every export that uses
  // the callback.
  Posted_voucher_files::Ask_about_existing_file ask() {
    return [this](const fs::path& target) {
      asked.push_back(target);
      // A question beyond the prepared answers fails the test and aborts, which also keeps the
      // index below inside answers.
      if (asked.size() > answers.size()) {
        ADD_FAILURE() << "an unexpected question about " << target;
        return Existing_file::abort;
      }
      // The question just recorded gets the answer at its own position: the second question gets
      // answers[1].
      return answers[asked.size() - 1];
    };
  }
};

// Although voucher 2 is asked for, all three posted files are rows, so the number does not filter
// the table. records(1, 3) yields two records, taking rows 1 and 2 and stopping before row 3.
TEST(posted_voucher_files_test, every_posted_file_is_a_row_with_its_number_and_stored_name) {
  Posted_book fixture;
  Vouchers_panel_context context;
  const Posted_voucher_files files(fixture.book.vouchers(), context, number("2"));

  ASSERT_EQ(files.row_count(), 3);
  EXPECT_EQ(files.column_count(), 2);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(files.cell(row, Posted_voucher_files::name_column).text, stored_names[row]);
  EXPECT_EQ(files.cell(0, Posted_voucher_files::number_column), (Source_cell{"1", Cell_alignment::right}));
  EXPECT_EQ(files.cell(0, Posted_voucher_files::name_column).alignment, Cell_alignment::left);
  EXPECT_EQ(testing::headings_of(Posted_voucher_files::columns()),
            (std::vector<std::string>{"bilags-|nummer", "filnavn|"}));
  EXPECT_EQ(Posted_voucher_files::columns()[Posted_voucher_files::number_column].alignment, Cell_alignment::right);
  EXPECT_EQ(testing::fitting_columns_of(Posted_voucher_files::columns()), std::vector<std::string>{"filnavn"});
  EXPECT_EQ(files.cell(2, Posted_voucher_files::number_column).text, "2");
  EXPECT_EQ(files.records(1, 3).size(), 2u);
  EXPECT_EQ(files.all_records().size(), 3u);
}

// Each case builds a table from a copy of its context, whose fields are the remembered number, row
// and column. Row 9 and column 5 in a table of 3 rows and 2 columns become the last cell {2, 1}.
// Asking for "2" lands on row 1, voucher 2's first file, in the number column. Asking for "7"
// finds no row, so no cursor is given while "7" is still remembered. Asking for nothing while the
// context holds "2" goes to voucher 2 as if it were asked for.
TEST(posted_voucher_files_test, the_cursor_starts_on_the_voucher_asked_for_else_where_the_user_left_it) {
  Posted_book fixture;
  struct Case {
    const char* what;
    Vouchers_panel_context context;
    std::string number;
    std::optional<Cursor_cell> cursor;
    std::string remembered_number;
  };
  const Case cases[] = {
      {"all files: the cell the user left", {number(""), 1, 1}, "", Cursor_cell{1, 1}, ""},
      {"a cell beyond the table is brought inside", {number(""), 9, 5}, "", Cursor_cell{2, 1}, ""},
      {"a voucher with two files: the first of them", {number(""), 0, 1}, "2", Cursor_cell{1, 0}, "2"},
      {"a voucher without files: the cursor stays", {number(""), 2, 1}, "7", std::nullopt, "7"},
      {"all files, while the voucher is still asked for", {number("2"), 0, 1}, "", Cursor_cell{1, 0}, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because the constructor writes into the context and each case must start from its
    // own.
    Vouchers_panel_context context = c.context;
    const Posted_voucher_files files(fixture.book.vouchers(), context, number(c.number.c_str()));
    EXPECT_EQ(files.cursor_after_update(), c.cursor);
    EXPECT_EQ(context.transaction_number.to_text(), c.remembered_number);
  }

  // Moving the cursor forgets the voucher; the next view of all files comes back to the
  // cell, the next view of a voucher goes to its own.
  Vouchers_panel_context context;
  {
    // Not const: cursor_moved changes both the table and the context it holds.
    Posted_voucher_files files(fixture.book.vouchers(), context, number("2"));
    // Row 2, column 1 is the name cell of the third file, so current_record is that file.
    files.cursor_moved(2, 1);
    ASSERT_TRUE(files.current_record());
    EXPECT_EQ(files.current_record()->filename, stored_names[2]);
  }
  // The move cleared the remembered number, so the views below are led by the cell and not by
  // voucher 2.
  EXPECT_FALSE(context.transaction_number.is_valid());
  // With no voucher asked for or remembered, the cursor returns to the cell the move left.
  EXPECT_EQ(Posted_voucher_files(fixture.book.vouchers(), context, number("")).cursor_after_update(),
            (Cursor_cell{2, 1}));
  // Asking for voucher 1 goes to its only file, row 0 in the number column, whatever cell was
  // left.
  EXPECT_EQ(Posted_voucher_files(fixture.book.vouchers(), context, number("1")).cursor_after_update(),
            (Cursor_cell{0, 0}));
}

// With no rows, the cursor row falls to 0 while the remembered column 1 is kept. Nothing can be
// shown. Exporting the empty selection finishes without a question and touches neither the
// temporary folder nor the target, yet still remembers the target folder.
TEST(posted_voucher_files_test, a_book_without_posted_files_shows_nothing_and_exports_nothing) {
  testing::Book_environment environment;
  const Book book = environment.new_book("A");
  Vouchers_panel_context context{number(""), 3, 1};
  const Posted_voucher_files files(book.vouchers(), context, number(""));
  const testing::Program_temporary_folder temporary;
  // Replaces the desktop opener for this scope, so any attempt to show a file is recorded here.
  const testing::Recorded_opener opener;
  const Temporary_folder target;
  Answers answers;

  EXPECT_EQ(files.row_count(), 0);
  EXPECT_EQ(files.cursor_after_update(), (Cursor_cell{0, 1}));
  EXPECT_FALSE(files.current_record());
  EXPECT_FALSE(files.show_current());
  EXPECT_EQ(files.export_files(files.all_records(), target.path(), answers.ask(), environment.user_files),
            Posted_voucher_files::Export_result::done);
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_TRUE(temporary.is_empty());
  EXPECT_TRUE(testing::names_in(target.path()).empty());
  EXPECT_EQ(environment.user_files.get_remembered_folder(voucher_copy_folder_key), target.path());
}

// The context puts the cursor on row 1, voucher 2's "bilag" file. Each show opens a fresh copy in
// its own subfolder of the program's temporary folder, and writing into that copy leaves the
// stored file as it was.
TEST(posted_voucher_files_test, showing_opens_a_copy_of_the_cursor_rows_file_only) {
  Posted_book fixture;
  Vouchers_panel_context context{number(""), 1, 0};
  const Posted_voucher_files files(fixture.book.vouchers(), context, number(""));
  const testing::Program_temporary_folder temporary;
  const testing::Recorded_opener opener;

  EXPECT_TRUE(files.show_current());
  EXPECT_TRUE(files.show_current());

  ASSERT_EQ(opener.opened().size(), 2u);
  const fs::path& first = opener.opened()[0].path;
  EXPECT_EQ(first.filename(), stored_names[1]);
  EXPECT_EQ(first.parent_path().parent_path(), temporary.path());
  EXPECT_NE(first.parent_path(), opener.opened()[1].path.parent_path());
  EXPECT_EQ(opener.opened()[0].bytes, testing::pdf_bytes + "bilag");
  write_file(first, "ændret");
  EXPECT_EQ(read_file(fixture.voucher_folder() / stored_names[1]), testing::pdf_bytes + "bilag");
}

// The first export meets an empty folder, so it copies every file under its stored name and asks
// nothing.
TEST(posted_voucher_files_test, an_export_asks_about_each_existing_file_and_does_as_answered) {
  Posted_book fixture;
  Vouchers_panel_context context;
  const Posted_voucher_files files(fixture.book.vouchers(), context, number(""));
  const Temporary_folder target;
  const auto exported = [&](int row) { return read_file(target / stored_names[row]); };
  const auto mark_exported_files = [&] {
    for (const std::string& name : stored_names) write_file(target / name, "brugerens egen");
  };

  // Into an empty folder: every file, under its stored name, without a question.
  Answers none;
  EXPECT_EQ(files.export_files(files.all_records(), target.path(), none.ask(), fixture.settings()),
            Posted_voucher_files::Export_result::done);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(exported(row), read_file(fixture.voucher_folder() / stored_names[row]));

  struct Case {
    const char* what;
    std::vector<Existing_file> answers;
    Posted_voucher_files::Export_result result;
    std::vector<bool> overwritten;
  };
  const Case cases[] = {
      {"skip every file", {Existing_file::skip, Existing_file::skip, Existing_file::skip},
       Posted_voucher_files::Export_result::done, {false, false, false}},
      {"overwrite one", {Existing_file::skip, Existing_file::overwrite, Existing_file::skip},
       Posted_voucher_files::Export_result::done, {false, true, false}},
      {"abort at the first question", {Existing_file::abort}, Posted_voucher_files::Export_result::aborted,
       {false, false, false}},
      {"abort after an overwrite", {Existing_file::overwrite, Existing_file::abort},
       Posted_voucher_files::Export_result::aborted, {true, false, false}},
  };
  // Each case first writes marker text into all three targets and remembers another folder, so it
  // meets three existing files and proves that the export sets the remembered folder. Questions
  // come in row order: skip keeps the marker, overwrite copies the stored file, and abort ends the
  // export at once. In "abort after an overwrite" the first file is replaced, the second is asked
  // about and kept, and the third is never asked about.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mark_exported_files();
    fixture.settings().set_remembered_folder(voucher_copy_folder_key, fixture.sources.path());
    Answers answers{c.answers, {}};
    EXPECT_EQ(files.export_files(files.all_records(), target.path(), answers.ask(), fixture.settings()), c.result);
    // No question follows an abort, so the number of questions asked equals the number of answers
    // prepared.
    ASSERT_EQ(answers.asked.size(), c.answers.size());
    for (std::size_t i = 0; i < answers.asked.size(); ++i) EXPECT_EQ(answers.asked[i], target / stored_names[i]);
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(exported(row), c.overwritten[row] ? read_file(fixture.voucher_folder() / stored_names[row])
                                                  : "brugerens egen");
    EXPECT_EQ(fixture.settings().get_remembered_folder(voucher_copy_folder_key), target.path());
  }
  // The question text names the full target path.
  EXPECT_EQ(existing_file_question(target / stored_names[0]),
            "Filen \"" + (target / stored_names[0]).string() + "\" findes allerede");
}

TEST(posted_voucher_files_test, an_export_copies_exactly_the_selected_files_and_stops_at_a_failure) {
  Posted_book fixture;
  Vouchers_panel_context context;
  const Posted_voucher_files files(fixture.book.vouchers(), context, number(""));
  const Temporary_folder target;
  Answers none;

  // records(1, 3) selects rows 1 and 2, and only their files reach the target.
  files.export_files(files.records(1, 3), target.path(), none.ask(), fixture.settings());
  EXPECT_EQ(testing::names_in(target.path()), (std::set<std::string>{stored_names[1], stored_names[2]}));

  // A stored file gone behind the program's back: the files before it are copied, the
  // failure names the file, and the folder is remembered all the same.
  const Temporary_folder other;
  // With row 1's stored file deleted, the export of all rows copies row 0, then throws for row 1
  // and never reaches row 2.
  const fs::path missing = fixture.voucher_folder() / stored_names[1];
  fs::remove(missing);
  testing::expect_runtime_error(
      [&] { files.export_files(files.all_records(), other.path(), none.ask(), fixture.settings()); },
      "Fejl ved kopiering af filen " + stored_names[1] + ": Kunne ikke læse filen \"" + missing.string() +
          "\"\nFilen eller mappen findes ikke.");
  EXPECT_EQ(testing::names_in(other.path()), std::set<std::string>{stored_names[0]});
  EXPECT_EQ(fixture.settings().get_remembered_folder(voucher_copy_folder_key), other.path());
}

}  // namespace
}  // namespace valnor
