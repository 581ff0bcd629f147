/*
 * Tests Daybook_voucher_files, the table of a daybook voucher list: its rows and columns, and
 * adding, renumbering, renaming, removing, exporting and showing the files. Voucher_book gives
 * each test a book named "A" and a temporary folder of files to attach. Most tests build the table
 * over the book's own list by passing nullptr and an empty number. One builds it over a separate
 * list under a fixed number, which hides the number column. Besides the rows shown, the tests
 * check the list as read back from disk and the names in the voucher folder, so a refused or
 * failed change must leave both untouched.
 */
#include "talvero_engine/voucher_files/daybook_voucher_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/log_capture.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/column_test_support.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_engine/voucher_files/recorded_opener.h"
#include "talvero_engine/voucher_fixtures.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::expect_error;
using testing::expect_runtime_error;
using testing::number;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

// A book of the standard chart, and a folder of the user's files to attach.
struct Voucher_book {
  // Declared before book because members are initialised in declaration order and book is made by
  // environment.new_book.
  testing::Book_environment environment;
  Book book = environment.new_book("A");
  Temporary_folder sources;

  // Writes the bytes under the given name and returns the path. The default PDF bytes make a file
  // that is accepted as a pdf.
  fs::path source(const std::string& name, const std::string& bytes = testing::pdf_bytes) const {
    write_file(sources / name, bytes);
    return sources / name;
  }
  const Daybook_vouchers& list() const { return book.daybook_vouchers(); }
  // The list as the book reads it when it is opened again.
  Daybook_vouchers reread() const { return Daybook_vouchers(list().list_file(), list().voucher_folder(), 4); }
  // Compared before and after a change to show that the stored files are neither renamed nor
  // moved.
  std::set<std::string> stored_files() const { return testing::names_in(list().voucher_folder()); }
};

// The texts of a row, as the table shows them.
std::vector<std::string> row_texts(const Row_source& rows, int row) {
  // One text per column: three for a table with a number column, two without.
  std::vector<std::string> texts;
  for (int column = 0; column < rows.column_count(); ++column) texts.push_back(rows.cell(row, column).text);
  return texts;
}

// The original file names in the list's own order, as read from its records.
std::vector<std::string> original_names(const Daybook_vouchers& list) {
  std::vector<std::string> names;
  for (const Daybook_voucher_record& record : list.voucher_list()) names.push_back(record.original_filename.string());
  return names;
}

// The vouchers are added as 2, 1 and no number, yet the rows come out as empty, "1", "2". The
// extension is shown in lower case (".JPG" becomes ".jpg"), and dots inside the stem stay part of
// the name.
TEST(daybook_voucher_files_test, rows_show_number_stem_and_type_in_the_lists_order) {
  Voucher_book fixture;
  fixture.book.add_daybook_voucher(number("2"), fixture.source("husleje.pdf"));
  fixture.book.add_daybook_voucher(number("1"), fixture.source("kvittering.JPG", testing::jpeg_bytes));
  fixture.book.add_daybook_voucher(number(""), fixture.source("Faktura nr. 12.pdf"));

  const Daybook_voucher_files whole(fixture.book, nullptr, number(""));
  ASSERT_EQ(whole.row_count(), 3);
  EXPECT_EQ(whole.column_count(), 3);
  EXPECT_EQ(row_texts(whole, 0), (std::vector<std::string>{"", "Faktura nr. 12", ".pdf"}));
  EXPECT_EQ(row_texts(whole, 1), (std::vector<std::string>{"1", "kvittering", ".jpg"}));
  EXPECT_EQ(row_texts(whole, 2), (std::vector<std::string>{"2", "husleje", ".pdf"}));
  EXPECT_EQ(whole.cell(1, whole.number_column()).alignment, Cell_alignment::right);
  EXPECT_EQ(whole.cell(1, whole.name_column()).alignment, Cell_alignment::left);
  // Each heading is two lines split by "|", so "filnavn|" has an empty second line.
  EXPECT_EQ(testing::headings_of(whole.columns()),
            (std::vector<std::string>{"bilags-|nummer", "filnavn|", "filtype|"}));
  EXPECT_EQ(testing::fitting_columns_of(whole.columns()), std::vector<std::string>{"filnavn"});
  // The column description and the cells must agree on alignment for every column.
  for (int column = 0; column < whole.column_count(); ++column)
    EXPECT_EQ(whole.columns()[static_cast<std::size_t>(column)].alignment, whole.cell(1, column).alignment) << column;

  // An invoice's own list under its number: no number column, and the book is not touched.
  Temporary_folder invoice;
  // A separate list in its own folder, so adding to it can be told apart from adding to the book's
  // list.
  Daybook_vouchers own(invoice / "faktura.csv", invoice / "faktura", 0);
  // With a non-null list and the number F7, files go to that list under F7 and the number column
  // is dropped.
  Daybook_voucher_files fixed(fixture.book, &own, number("F7"));
  EXPECT_FALSE(fixed.has_number_column());
  EXPECT_EQ(fixed.column_count(), 2);
  EXPECT_EQ(testing::headings_of(fixed.columns()), (std::vector<std::string>{"filnavn|", "filtype|"}));
  EXPECT_EQ(fixed.row_count(), 0);
  fixed.add_files({fixture.source("bilag.png", testing::png_bytes)});
  ASSERT_EQ(fixed.row_count(), 1);
  EXPECT_EQ(row_texts(fixed, 0), (std::vector<std::string>{"bilag", ".png"}));
  // The file lands in the separate list under F7, while the book's list keeps its three records.
  EXPECT_EQ(own.count(number("F7")), 1);
  EXPECT_EQ(fixture.list().voucher_list().size(), 3u);
}

// One Addition per chosen path, in the same order. A rejected file gets an error text instead of
// stopping the rest. A 70-character stem is cut to 66. The Latin-1 byte 0xF8 is not valid UTF-8
// and comes back as the replacement character U+FFFD (EF BF BD).
TEST(daybook_voucher_files_test, adding_reports_each_file_and_remembers_the_chosen_folder) {
  Voucher_book fixture;
  Daybook_voucher_files files(fixture.book, nullptr, number(""));
  const std::string long_stem(70, 'a');
  const std::vector<fs::path> chosen = {
      fixture.source("kvittering.pdf"),
      fixture.source("notat.txt", testing::text_bytes),
      fixture.source(long_stem + ".jpeg", testing::jpeg_bytes),
      fixture.source("s\xF8ster.pdf"),  // a name in Latin-1, which Linux allows
  };

  const std::vector<Daybook_voucher_files::Addition> additions =
      files.add_chosen_files(chosen, fixture.environment.user_files);

  ASSERT_EQ(additions.size(), 4u);
  EXPECT_TRUE(additions[0].added);
  EXPECT_FALSE(additions[0].shortened);
  EXPECT_FALSE(additions[1].added);
  EXPECT_EQ(additions[1].error,
            "Filen " + chosen[1].string() + " er ikke af typen pdf, tiff, jpg, png eller webp");
  EXPECT_TRUE(additions[2].added);
  EXPECT_TRUE(additions[2].shortened);
  EXPECT_EQ(additions[2].stem, std::string(66, 'a'));
  EXPECT_EQ(shortened_name_text(chosen[2].filename().string(), additions[2].stem),
            "Filnavnet \"" + long_stem + ".jpeg\"\ner blevet forkortet til \"" + std::string(66, 'a') + "\"");
  EXPECT_TRUE(additions[3].added);
  EXPECT_EQ(additions[3].stem, "s\xEF\xBF\xBDster");

  // Files added here have no number until the user types one.
  ASSERT_EQ(files.row_count(), 3);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(files.cell(row, files.number_column()).text, "");
  // Four files were chosen and the text file was refused, so three records are saved.
  EXPECT_EQ(fixture.reread().voucher_list().size(), 3u);
  EXPECT_TRUE(fs::exists(chosen[0]));  // the user's file stays where it was

  // The remembered folder is the one that held the chosen files.
  EXPECT_EQ(fixture.environment.user_files.get_remembered_folder(voucher_source_folder_key), fixture.sources.path());
  const Temporary_folder elsewhere;
  // Neither a dropped path nor an empty choice changes the remembered folder.
  files.add_files({elsewhere / "findes-ikke.pdf"});  // dropped files are not remembered
  files.add_chosen_files({}, fixture.environment.user_files);  // nor is a cancelled chooser
  EXPECT_EQ(fixture.environment.user_files.get_remembered_folder(voucher_source_folder_key), fixture.sources.path());
}

// A typed number is accepted only if it is empty, a voucher number in range or an invoice number
// such as F7. Anything else throws and leaves the list file byte for byte as it was.
TEST(daybook_voucher_files_test, a_number_cell_applies_only_when_empty_or_a_voucher_number) {
  Voucher_book fixture;
  fixture.book.add_daybook_voucher(number("12"), fixture.source("kvittering.pdf"));
  const std::set<std::string> stored = fixture.stored_files();
  Daybook_voucher_files files(fixture.book, nullptr, number(""));
  struct Case {
    std::string typed;
    std::string number_after;
    bool changed;
  };
  // Each case starts where the one before it ended.
  const Case cases[] = {
      {"12x", "12", false},        // not a number, although it begins with one
      {"0", "12", false},          // below the range
      {"100000000", "12", false},  // above it
      {"-3", "12", false},
      {"F0", "12", false},         // no invoice number either
      {"F", "12", false},
      {"12", "12", false},         // its own number: nothing happens
      {" 13 ", "13", true},        // blanks aside
      {"F7", "F7", true},          // an invoice number
      {"", "", true},              // no number at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string list_before = read_file(fixture.list().list_file());
    // Typing the record's current number "12" is valid but changes nothing, so it is expected to
    // return an empty optional rather than throw.
    const bool valid = c.changed || c.typed == "12";
    if (valid) {
      EXPECT_EQ(files.renumber(0, c.typed).has_value(), c.changed);
    } else {
      expect_runtime_error([&] { files.renumber(0, c.typed); }, "\"" + c.typed + "\" er ikke et gyldigt bilagsnummer");
      EXPECT_EQ(read_file(fixture.list().list_file()), list_before);
    }
    EXPECT_EQ(files.cell(0, files.number_column()).text, c.number_after);
    ASSERT_EQ(fixture.reread().voucher_list().size(), 1u);
    // The renumbered record must also be what a fresh read of the list finds, not only what the
    // table shows.
    EXPECT_EQ(fixture.reread().voucher_list().begin()->transaction_number.to_text(), c.number_after);
  }
  EXPECT_EQ(fixture.stored_files(), stored);  // the stored file never moves

  // The last case left the number empty. Read-only refusal keeps it that way, so the cell still
  // shows "".
  fixture.book.set_read_only(true);
  expect_runtime_error([&] { files.renumber(0, "14"); }, "Regnskabet er skrivebeskyttet");
  EXPECT_EQ(files.cell(0, files.number_column()).text, "");
}

// Record "a" goes from 1 to 3. The returned record carries sequence 1. The rows are not sorted
// again until update, which then puts "b" (2) before "a" (3).
TEST(daybook_voucher_files_test, a_renumbered_file_keeps_its_row_until_the_rows_are_built_again) {
  Voucher_book fixture;
  fixture.book.add_daybook_voucher(number("1"), fixture.source("a.pdf"));
  fixture.book.add_daybook_voucher(number("2"), fixture.source("b.pdf"));
  Daybook_voucher_files files(fixture.book, nullptr, number(""));

  const std::optional<Daybook_voucher_record> moved = files.renumber(0, "3");

  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->sequence, 1);
  EXPECT_EQ(row_texts(files, 0), (std::vector<std::string>{"3", "a", ".pdf"}));
  files.update();
  EXPECT_EQ(row_texts(files, 0), (std::vector<std::string>{"2", "b", ".pdf"}));
  EXPECT_EQ(row_texts(files, 1), (std::vector<std::string>{"3", "a", ".pdf"}));
}

TEST(daybook_voucher_files_test, a_new_stem_keeps_the_extension_and_what_no_file_may_be_called_is_refused) {
  Voucher_book fixture;
  fixture.book.add_daybook_voucher(number("12"), fixture.source("scan.pdf"));
  const std::set<std::string> stored = fixture.stored_files();
  Daybook_voucher_files files(fixture.book, nullptr, number(""));
  // The suffix of every unusable_name message, listing the special characters a name may contain.
  const std::string allowed = "\ner ikke et anvendeligt filnavn\nkun disse specialtegn samt mellemrum kan anvendes:\n"
                              "!#$%&'()+,-.;=@[]_`{}";

  // Refused, and the old name stays.
  expect_runtime_error([&] { files.rename(0, ""); }, "Navnet må ikke være tomt");
  // A name of blanks only counts as empty.
  expect_runtime_error([&] { files.rename(0, "   "); }, "Navnet må ikke være tomt");
  expect_error<Daybook_voucher_files::unusable_name>([&] { files.rename(0, "faktura: juni"); },
                                                     "\"faktura: juni\"" + allowed);
  // As with added files, the invalid Latin-1 byte is shown in the message as U+FFFD.
  expect_error<Daybook_voucher_files::unusable_name>([&] { files.rename(0, "s\xF8ster"); },
                                                     "\"s\xEF\xBF\xBDster\"" + allowed);
  EXPECT_EQ(files.cell(0, files.name_column()).text, "scan");

  {
    // The same stem again changes nothing and writes nothing.
    const testing::Log_capture log;
    // Renaming to the current stem returns an empty optional, and the log shows that neither the
    // list nor the metadata was saved.
    EXPECT_FALSE(files.rename(0, "scan"));
    EXPECT_EQ(log.text().find("Daybook_vouchers::save"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("saving metadata"), std::string::npos) << log.text();
  }

  struct Case {
    std::string typed;
    std::string stored_name;
    bool shortened;
  };
  // 17 characters plus 60 x's makes 77. The stem is cut to 66, keeping 49 x's, which is the same
  // limit as for added files.
  const std::string long_stem = "Faktura nr. 1234 " + std::string(60, 'x');
  const Case cases[] = {
      {"faktura juni", "faktura juni.pdf", false},
      {"Faktura 12 (kopi)", "Faktura 12 (kopi).pdf", false},
      {" kvittering", "kvittering.pdf", false},  // a leading blank is dropped, which is no shortening
      {"a.b", "a.b.pdf", false},                 // a dot in the stem is part of it
      // Only the stem is cut: the extension stays, and "nr." is not taken for one.
      {long_stem, "Faktura nr. 1234 " + std::string(49, 'x') + ".pdf", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<Daybook_voucher_files::Renaming> renamed = files.rename(0, c.typed);
    ASSERT_TRUE(renamed);
    // requested_name is the typed text plus the kept extension, blanks included. stored_name is
    // the cleaned result.
    EXPECT_EQ(renamed->requested_name, c.typed + ".pdf");
    EXPECT_EQ(renamed->stored_name, c.stored_name);
    EXPECT_EQ(renamed->shortened, c.shortened);
    // The name cell shows the stored name without its four-character ".pdf".
    EXPECT_EQ(files.cell(0, files.name_column()).text, c.stored_name.substr(0, c.stored_name.size() - 4));
    EXPECT_EQ(original_names(fixture.reread()), std::vector<std::string>{c.stored_name});
  }
  EXPECT_EQ(fixture.stored_files(), stored);  // the stored file keeps its name

  fixture.book.set_read_only(true);
  expect_runtime_error([&] { files.rename(0, "ny"); }, "Regnskabet er skrivebeskyttet");
}

// records(first, end) takes rows from first up to but not including end. So records(0, 3) is all
// three rows, and records(1, 3) is the two numbered ones. The question lists each file with "bilag
// N, " before its name when it has a number.
TEST(daybook_voucher_files_test, removing_lists_each_file_in_the_question_then_removes_them) {
  Voucher_book fixture;
  fixture.book.add_daybook_voucher(number("12"), fixture.source("kvittering.pdf"));
  fixture.book.add_daybook_voucher(number(""), fixture.source("noter.pdf"));
  fixture.book.add_daybook_voucher(number("F3"), fixture.source("faktura.pdf"));
  Daybook_voucher_files files(fixture.book, nullptr, number(""));

  EXPECT_EQ(files.removal_question(files.records(0, 3)),
            "Bekræft fjernelse af disse kladdebilag:\nnoter.pdf\nbilag 12, kvittering.pdf\nbilag F3, faktura.pdf\n");

  const Daybook_voucher_set removed = files.records(1, 3);
  files.remove(removed);

  ASSERT_EQ(files.row_count(), 1);
  EXPECT_EQ(files.cell(0, files.name_column()).text, "noter");
  EXPECT_EQ(original_names(fixture.reread()), std::vector<std::string>{"noter.pdf"});
  EXPECT_EQ(fixture.stored_files().size(), 1u);

  // Rows kept from before the removal are no longer listed: refused in words, not as a
  // broken contract.
  expect_runtime_error([&] { files.remove(removed); },
                       "Bilagsfilen \"kvittering.pdf\" findes ikke længere blandt kladdebilagene");
  EXPECT_EQ(files.row_count(), 1);
}

TEST(daybook_voucher_files_test, a_failed_removal_is_reported_and_leaves_the_files_listed) {
  Voucher_book fixture;
  fixture.book.add_daybook_voucher(number("12"), fixture.source("kvittering.pdf"));
  Daybook_voucher_files files(fixture.book, nullptr, number(""));
  const std::set<std::string> stored = fixture.stored_files();
  const fs::path list_file = fixture.list().list_file();
  // The book's master data file, written as part of the same removal.
  const fs::path master_data = fixture.book.folder() / "stamdata.csv";

  // The list's own new file cannot be made, or the master data's once the list and the
  // removal of the stored file are staged: either way the removal never stands.
  const std::string full = "\nDer er ikke mere plads på drevet.";
  struct Case {
    fs::path unwritable;
    std::string error;
  };
  // First the list file cannot be written. Then the list is writable but the master data file is
  // not. Either failure must leave the list, the stored files and the rows as they were.
  const Case cases[] = {
      {list_file, "kladdebilagsfil \"" + list_file.string() + "\" kunne ikke oprettes" + full},
      {master_data,
       "Fejl ved skrivning af metadata til filen \"" + master_data.string() + "\": filen kunne ikke oprettes" + full},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.unwritable.filename().string());
    {
      // Scoped, so the file is writable again for the later checks and for the next case.
      const testing::Unwritable_file unwritable(test.unwritable);
      expect_runtime_error([&] { files.remove(files.records(0, 1)); }, test.error);
    }
    ASSERT_EQ(files.row_count(), 1);
    EXPECT_EQ(fixture.stored_files(), stored);
    EXPECT_EQ(original_names(fixture.reread()), std::vector<std::string>{"kvittering.pdf"});
  }

  fixture.book.set_read_only(true);
  expect_runtime_error([&] { files.remove(files.records(0, 1)); }, "Regnskabet er skrivebeskyttet");
  EXPECT_EQ(files.row_count(), 1);
}

// Both records keep the original name kvittering.pdf. The first export writes kvittering.pdf and
// kvittering(1).pdf. The second finds those names taken and goes on with (2) and (3).
TEST(daybook_voucher_files_test, exporting_twice_numbers_the_copies_and_remembers_the_folder) {
  Voucher_book fixture;
  fixture.book.add_daybook_voucher(number("12"), fixture.source("kvittering.pdf"));
  fixture.book.add_daybook_voucher(number("13"), fixture.source("kvittering.pdf"));
  const Daybook_voucher_files files(fixture.book, nullptr, number(""));
  const Temporary_folder target;
  Talvero_user_files& settings = fixture.environment.user_files;

  files.export_files(target.path(), settings);
  EXPECT_EQ(testing::names_in(target.path()), (std::set<std::string>{"kvittering.pdf", "kvittering(1).pdf"}));
  files.export_files(target.path(), settings);
  EXPECT_EQ(testing::names_in(target.path()), (std::set<std::string>{"kvittering.pdf", "kvittering(1).pdf",
                                                                      "kvittering(2).pdf", "kvittering(3).pdf"}));
  EXPECT_EQ(read_file(target / "kvittering(3).pdf"), testing::pdf_bytes);
  EXPECT_EQ(settings.get_remembered_folder(voucher_copy_folder_key), target.path());

  // A stored file gone behind the program's back stops the export; the folder is still
  // remembered.
  const Temporary_folder other;
  // The first record in the list; its stored file is deleted directly on disk, outside the
  // program.
  const Daybook_voucher_record& gone = *fixture.list().voucher_list().begin();
  fs::remove(fixture.list().voucher_folder() / gone.stored_filename);
  // The message names the file by its original name and adds the system's reason.
  EXPECT_EQ(testing::message_of<std::runtime_error>([&] { files.export_files(other.path(), settings); }),
            "Kunne ikke læse bilagsfilen \"" + gone.original_filename.string() + "\"\nFilen eller mappen findes ikke.");
  // The folder is remembered even though the export failed, so remembering comes before copying.
  EXPECT_EQ(settings.get_remembered_folder(voucher_copy_folder_key), other.path());
}

TEST(daybook_voucher_files_test, showing_opens_a_copy_in_a_new_folder_never_the_stored_file) {
  Voucher_book fixture;
  fixture.book.add_daybook_voucher(number("12"), fixture.source("kvittering.pdf"));
  fixture.book.add_daybook_voucher(number("13"), fixture.source("kvittering.png", testing::png_bytes));
  const Daybook_voucher_files files(fixture.book, nullptr, number(""));
  const testing::Program_temporary_folder temporary;
  // Records the path and bytes of each file it is asked to open, so the test can check the copies
  // without launching a viewer.
  const testing::Recorded_opener opener;
  const fs::path voucher_folder = fixture.list().voucher_folder();

  // Two rows and then one row give three opens in all.
  files.show(files.records(0, 2));
  files.show(files.records(0, 1));

  ASSERT_EQ(opener.opened().size(), 3u);
  std::set<fs::path> folders;
  for (const auto& opened : opener.opened()) {
    // Each copy sits in a folder of its own directly below the program's temporary folder, never
    // in the voucher folder.
    EXPECT_EQ(opened.path.parent_path().parent_path(), temporary.path());
    EXPECT_NE(opened.path.parent_path(), voucher_folder);
    folders.insert(opened.path.parent_path());
  }
  // Even the same voucher shown twice gets a second, separate folder.
  EXPECT_EQ(folders.size(), 3u);  // each copy in a folder of its own
  EXPECT_EQ(opener.opened()[0].path.filename(), "kvittering.pdf");
  EXPECT_EQ(opener.opened()[0].bytes, testing::pdf_bytes);
  EXPECT_EQ(opener.opened()[1].path.filename(), "kvittering.png");
  EXPECT_EQ(opener.opened()[1].bytes, testing::png_bytes);

  // What a viewer does to its copy does not reach the book.
  write_file(opener.opened()[0].path, "ændret");
  const Daybook_voucher_record& first = files.record(0);
  EXPECT_EQ(read_file(voucher_folder / first.stored_filename), testing::pdf_bytes);

  // A stored file that is gone: the failure names it as the list shows it, not by the name it
  // is stored under, and says why; nothing is opened and no folder is left behind.
  fs::remove(voucher_folder / first.stored_filename);
  EXPECT_EQ(testing::message_of<std::runtime_error>([&] { files.show(files.records(0, 1)); }),
            "Kunne ikke læse bilagsfilen \"" + first.original_filename.string() + "\"\nFilen eller mappen findes ikke.");
  EXPECT_EQ(opener.opened().size(), 3u);
  EXPECT_EQ(testing::names_in(temporary.path()).size(), 3u);
}

}  // namespace
}  // namespace valnor
