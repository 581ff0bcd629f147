/*
 * Tests Daybook_vouchers, which keeps the files attached to daybook entries. They are held in a
 * fingerprinted list of number, sequence, original name and stored name, with the stored files in
 * a folder beside it. Each test makes a Book_folder in a temporary directory. It then either adds
 * files through fresh() or writes a list by hand and reads it back through reread(), and checks
 * the records, the list text, its checksum and the folder. The tests fix the order of steps the
 * class keeps: the list is saved before any stored file is deleted, removals inside a
 * Book_folder_change wait for its commit, and a list refused as damaged deletes nothing. Broken
 * contracts end the program instead of throwing.
 */
#include "talvero_engine/vouchers/daybook_vouchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/fingerprint_protected_file.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/records/book_folder_change.h"
#include "talvero_engine/vouchers/continued_error_report.h"
#include "talvero_engine/voucher_fixtures.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::expect_runtime_error;
using testing::message_of;
using testing::number;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

const std::string header = "\"bilagsnummer\";\"sekvens\";\"oprindeligt filnavn\";\"lagringsfilnavm\"\n";

// A book folder with its daybook voucher list and a folder of files to attach.
struct Book_folder : testing::Voucher_book_folder {
  // The daybook's list is kladdebilag.csv and its folder kladdebilag, both directly under root.
  Book_folder() : Voucher_book_folder("kladdebilag.csv", "kladdebilag", header) {}

  Daybook_vouchers fresh() const { return Daybook_vouchers(list(), folder(), 0); }
  // reread reads the list and folder back from disk and throws if the folder is missing; comparing
  // its result with the object in memory shows that the save kept every entry.
  Daybook_vouchers reread() const { return Daybook_vouchers(list(), folder(), 4); }

  std::set<std::string> folder_names() const { return names_in(folder()); }
};

// Collects what the engine reports and carries on after, instead of only logging it.
struct Captured_reports {
  // Swaps in a handler that keeps each report text and restores the previous handler on
  // destruction, so a test sees the reports in the order they were made.
  std::vector<std::string> texts;
  Continued_error_report previous;
  Captured_reports() {
    previous = set_continued_error_report([this](const std::string& text) { texts.push_back(text); });
  }
  ~Captured_reports() { set_continued_error_report(previous); }
};

// Copies the records in the list's own order, which puts an unset number first and orders entries
// within a number by sequence.
std::vector<Daybook_voucher_record> records_of(const Daybook_vouchers& vouchers) {
  return {vouchers.voucher_list().begin(), vouchers.voucher_list().end()};
}

// Two records count as equal when neither sorts before the other; stored names are compared as
// well, so a reread that gave a record another file would still differ.
bool same_entries(const Daybook_vouchers& a, const Daybook_vouchers& b) {
  const auto x = records_of(a);
  const auto y = records_of(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] < y[i] || y[i] < x[i] || x[i].stored_filename != y[i].stored_filename) return false;
  return true;
}

// Adding the same file twice under 12 gives sequences 1 and 2 with different stored names, and the
// file added with no number sorts first. The upper-case ".JPEG" is kept as ".jpg". Stored names
// are 36 hex digits and dashes plus the extension, the source stays in place, each add saves the
// list and its checksum, and a reread finds the same entries.
TEST(daybook_vouchers_test, add_copies_the_file_in_lists_it_and_saves) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  const fs::path faktura = book.source("faktura.pdf", testing::pdf_bytes);

  const Voucher_add_result first = vouchers.add(number("12"), faktura);
  const Voucher_add_result second = vouchers.add(number("12"), faktura);
  vouchers.add(number(""), book.source("kvittering.JPEG", testing::jpeg_bytes));

  EXPECT_FALSE(first.truncated);
  EXPECT_EQ(first.name, "faktura");
  EXPECT_EQ(second.name, "faktura");
  const auto records = records_of(vouchers);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_FALSE(records[0].transaction_number.is_valid());  // unset numbers sort first
  EXPECT_EQ(records[0].original_filename, "kvittering.jpg");
  EXPECT_EQ(records[1].sequence, 1);
  EXPECT_EQ(records[2].sequence, 2);
  EXPECT_NE(records[1].stored_filename, records[2].stored_filename);
  for (const Daybook_voucher_record& record : records) {
    EXPECT_THAT(record.stored_filename, ::testing::MatchesRegex("[0-9a-f-]{36}\\.(pdf|jpg)"));
    EXPECT_EQ(read_file(book.folder() / record.stored_filename),
              record.original_filename == "faktura.pdf" ? testing::pdf_bytes : testing::jpeg_bytes);
  }
  EXPECT_TRUE(fs::exists(faktura));  // copied, never moved

  // An unset number is written as an empty, unquoted field.
  EXPECT_EQ(read_file(book.list()),
            header + ";\"1\";\"kvittering.jpg\";\"" + records[0].stored_filename + "\"\n" +
                "\"12\";\"1\";\"faktura.pdf\";\"" + records[1].stored_filename + "\"\n" +
                "\"12\";\"2\";\"faktura.pdf\";\"" + records[2].stored_filename + "\"\n");
  EXPECT_EQ(read_file(checksum_path(book.list())), compute_fingerprint(book.list()));
  EXPECT_TRUE(same_entries(book.reread(), vouchers));
}

// The type is judged from the content, not the name: text bytes under a ".pdf" name are refused,
// and neither the list nor the voucher folder is created.
TEST(daybook_vouchers_test, add_refuses_another_type_and_changes_nothing) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  const fs::path notat = book.source("notat.pdf", testing::text_bytes);
  expect_runtime_error([&] { vouchers.add(number("12"), notat); },
                       "Filen " + notat.string() + " er ikke af typen pdf, tiff, jpg, png eller webp");
  EXPECT_TRUE(vouchers.voucher_list().empty());
  EXPECT_FALSE(fs::exists(book.list()));
  EXPECT_FALSE(fs::exists(book.folder()));
}

// A 70-character stem is cut to 66, and the result reports both the cut and the name used.
TEST(daybook_vouchers_test, add_reports_a_shortened_name) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  const Voucher_add_result result =
      vouchers.add(number("12"), book.source(std::string(70, 'a') + ".jpg", testing::jpeg_bytes));
  EXPECT_TRUE(result.truncated);
  EXPECT_EQ(result.name, std::string(66, 'a'));
}

// A list file that is not a list is read as empty when constructed with 2, while reread, with no
// voucher folder present, throws from the filesystem library.
TEST(daybook_vouchers_test, older_books_have_no_list_and_a_missing_folder_is_an_error) {
  Book_folder book;
  write_file(book.list(), "ikke en liste");
  EXPECT_TRUE(Daybook_vouchers(book.list(), book.folder(), 2).voucher_list().empty());
  EXPECT_THROW(book.reread(), fs::filesystem_error);
}

TEST(daybook_vouchers_test, damaged_lines_are_refused_and_nothing_is_deleted) {
  struct Case {
    std::string line;
    std::string expected;
  };
  const Case cases[] = {
      {";;;", "Fejl i kladdebilagsliste linje 3: invalid stol argument"},
      {"\"12\";\"99999999999999999999\";\"a.pdf\";\"s.pdf\"", "Fejl i kladdebilagsliste linje 3: stol argument out of range"},
      {"\"12\";\"0\";\"a.pdf\";\"s.pdf\"", "Fejl i kladdebilagsliste linje 3: Ugyldigt sekvensnummer \"0\""},
      {"\"12\";\"2147483647\";\"a.pdf\";\"s.pdf\"", "Fejl i kladdebilagsliste linje 3: Ugyldigt sekvensnummer \"2147483647\""},
      {"\"12\";\"1\";\"\";\"s.pdf\"", "Fejl i kladdebilagsliste linje 3: oprindeligt filnavn mangler"},
      {"\"12\";\"1\";\"../\";\"s.pdf\"", "Fejl i kladdebilagsliste linje 3: oprindeligt filnavn mangler"},  // nothing left of the name
      {"\"12\";\"1\";\"a.pdf\";\"\"", "Fejl i kladdebilagsliste linje 3: lagringsfilnavn mangler"},
      {"\"12\";\"1\";\"a.pdf\";\"borte.pdf\"", "Fejl i kladdebilagsliste linje 3: Fil \"borte.pdf\" hørende til bilag 12 mangler"},
      {"\"12\";\"1\";\"a.pdf\";\"../kladdebilag.csv\"", "Fejl i kladdebilagsliste linje 3: Fil \"../kladdebilag.csv\" hørende til bilag 12 mangler"},
      {"\"12\";\"1\";\"a.pdf\";\"link.pdf\"", "Fejl i kladdebilagsliste linje 3: Fil \"link.pdf\" hørende til bilag 12 mangler"},  // links are never followed
      {"\"12\";\"1\";\"a\x07.pdf\";\"s.pdf\"", "Uventet kontroltegn i filen, linje 3: 7H"},  // the reader's own error
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Book_folder book;
    book.write_list("\"11\";\"1\";\"god.pdf\";\"god.pdf\"\n" + c.line + "\n", {"god.pdf", "s.pdf", "løs.pdf"});
    // The link points at a real PDF outside the folder, so only the refusal to follow links makes
    // "link.pdf" count as missing.
    fs::create_symlink(book.source("hemmelig.pdf", testing::pdf_bytes), book.folder() / "link.pdf");
    expect_runtime_error([&] { book.reread(); }, c.expected);
    EXPECT_EQ(book.folder_names(), (std::set<std::string>{"god.pdf", "link.pdf", "løs.pdf", "s.pdf"}));
  }
}

// The list is written with its checksum, which is then deleted; reread refuses the list and names
// its path.
TEST(daybook_vouchers_test, a_list_without_its_checksum_is_refused) {
  Book_folder book;
  book.write_list("", {});
  fs::remove(checksum_path(book.list()));
  expect_runtime_error([&] { book.reread(); }, "Konsistenscheck fejlede for filen \"" + book.list().string() + "\"");
}

// "7abc" reads as 7. The next entry for 12 also says 7 but is on another file, so it gets 8. The
// entry for 13 reuses s1.pdf and is dropped, and the empty line is skipped. The unnumbered entry
// whose file is gone is dropped and reported. The unlisted "løs.pdf" is deleted and reported,
// while the subfolder is kept with its contents and reported as ignored. The reports arrive in
// that order, and the missing-file report ends where the empty number would stand.
TEST(daybook_vouchers_test, reading_repairs_what_it_can_and_reports_it) {
  Book_folder book;
  book.write_list(
      "\"12\";\"7abc\";\"a.pdf\";\"s1.pdf\"\n"     // digits up to the first non-digit
      "\"12\";\"7\";\"a.pdf\";\"s2.pdf\"\n"        // equal entry on another file: next sequence
      "\"13\";\"1\";\"b.pdf\";\"s1.pdf\"\n"        // a second entry on one file is dropped
      "\n"                                         // empty lines are skipped
      ";\"1\";\"c.pdf\";\"borte.pdf\"\n",          // missing file without a number: dropped
      {"s1.pdf", "s2.pdf", "løs.pdf"});
  // A nested folder, to show that folders are left in place while loose files are deleted.
  fs::create_directories(book.folder() / "mappe" / "under");
  Captured_reports reports;

  const Daybook_vouchers vouchers = book.reread();

  const auto records = records_of(vouchers);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].sequence, 7);
  EXPECT_EQ(records[0].stored_filename, "s1.pdf");
  EXPECT_EQ(records[1].sequence, 8);
  EXPECT_EQ(records[1].stored_filename, "s2.pdf");
  EXPECT_EQ(book.folder_names(), (std::set<std::string>{"mappe", "s1.pdf", "s2.pdf"}));
  EXPECT_TRUE(fs::exists(book.folder() / "mappe" / "under"));
  EXPECT_THAT(reports.texts,
              ::testing::ElementsAre("I kladdebilagsfiler mangler filen \"borte.pdf\"\nhørende til bilag ",
                                     "Konsistenscheck for kladdebilag fejlede:\n\"forældreløs\" bilagsfil: "
                                     "\"løs.pdf\"\nFilen slettes",
                                     "Konsistenscheck for kladdebilag fejlede:\n\"forældreløs\" mappe: "
                                     "\"mappe\"\nMappen ignoreres"));
}

// Original names are cut to their last component, with slash or backslash taken as a separator, so
// "a\..\b" becomes "b" and a drive path keeps only its file name. Exporting writes those names
// inside the export folder only, nothing lands beside it, and a save writes the cut name back.
TEST(daybook_vouchers_test, hostile_original_names_stay_inside_their_folders) {
  Book_folder book;
  book.write_list(
      "\"12\";\"1\";\"../x.pdf\";\"s1.pdf\"\n"
      "\"12\";\"2\";\"/etc/passwd\";\"s2.pdf\"\n"
      "\"12\";\"3\";\"a\\..\\b\";\"s3.pdf\"\n"
      "\"12\";\"4\";\"C:\\Users\\Ida\\faktura.pdf\";\"s4.pdf\"\n"
      "\"12\";\"5\";\"..\\..\\..\\y.pdf\";\"s5.pdf\"\n",
      {"s1.pdf", "s2.pdf", "s3.pdf", "s4.pdf", "s5.pdf"});
  const Daybook_vouchers vouchers = book.reread();
  std::set<std::string> originals;
  for (const Daybook_voucher_record& record : vouchers.voucher_list()) originals.insert(record.original_filename);
  EXPECT_EQ(originals, (std::set<std::string>{"x.pdf", "passwd", "b", "faktura.pdf", "y.pdf"}));

  const fs::path export_folder = book.root / "ud" / "eksport";
  fs::create_directories(export_folder);
  vouchers.copy_all_noclobber(export_folder);
  std::set<std::string> exported;
  for (const fs::directory_entry& entry : fs::directory_iterator(export_folder)) exported.insert(entry.path().filename());
  EXPECT_EQ(exported, originals);
  std::set<std::string> beside;
  for (const fs::directory_entry& entry : fs::directory_iterator(book.root / "ud")) beside.insert(entry.path().filename());
  EXPECT_EQ(beside, std::set<std::string>{"eksport"});

  vouchers.save();
  EXPECT_THAT(read_file(book.list()), ::testing::HasSubstr("\"12\";\"4\";\"faktura.pdf\";\"s4.pdf\"\n"));
}

// Removing an entry saves the list first; when that save fails, the stored file and the entry both
// remain.
TEST(daybook_vouchers_test, remove_saves_the_list_before_the_file_goes) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  vouchers.add(number("12"), book.source("faktura.pdf", testing::pdf_bytes));
  const Daybook_voucher_record record = *vouchers.voucher_list().begin();
  const std::string saved_list = read_file(book.list());

  // A folder where the list should be makes the save fail after everything else is ready.
  fs::remove(book.list());
  fs::create_directory(book.list());
  expect_runtime_error([&] { vouchers.remove(record); },
                       "Fejl ved skrivning af filen \"" + book.list().string() + "\"\nDer står en mappe med samme navn.");
  EXPECT_TRUE(fs::exists(book.folder() / record.stored_filename));
  EXPECT_EQ(vouchers.count(number("12")), 1);

  // With the list back in place, the same remove succeeds, deletes the file and leaves a list that
  // holds only its header.
  fs::remove(book.list());
  write_file(book.list(), saved_list);
  vouchers.remove(record);
  EXPECT_FALSE(fs::exists(book.folder() / record.stored_filename));
  EXPECT_EQ(read_file(book.list()), header);
  EXPECT_TRUE(book.reread().voucher_list().empty());
}

// The stored files are deleted outside the object; remove and remove_no_save still drop the
// entries and raise no error for the missing files.
TEST(daybook_vouchers_test, removing_a_file_already_gone_only_drops_the_entry) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  vouchers.add(number("12"), book.source("faktura.pdf", testing::pdf_bytes));
  vouchers.add(number("13"), book.source("kvittering.pdf", testing::pdf_bytes));
  for (const Daybook_voucher_record& record : vouchers.voucher_list()) fs::remove(book.folder() / record.stored_filename);

  vouchers.remove(*vouchers.voucher_list().begin());
  EXPECT_EQ(vouchers.voucher_list().size(), 1u);
  vouchers.remove_no_save(*vouchers.voucher_list().begin());
  EXPECT_TRUE(vouchers.voucher_list().empty());
}

// Inside a change of the book folder no removal reaches the disk before the change stands:
// a change dropped leaves the list and every file as they were; one committed leaves the
// list and the files agreeing.
TEST(daybook_vouchers_test, removals_inside_a_change_of_the_book_folder_wait_for_it) {
  struct Case {
    const char* name;
    std::function<void(Daybook_vouchers&)> remove;
  };
  const Case cases[] = {
      {"remove", [](Daybook_vouchers& vouchers) { vouchers.remove(*vouchers.voucher_list().begin()); }},
      {"remove_no_save",
       [](Daybook_vouchers& vouchers) {
         vouchers.remove_no_save(*vouchers.voucher_list().begin());
         vouchers.save();
       }},
      {"clear", [](Daybook_vouchers& vouchers) { vouchers.clear(); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Book_folder book;
    Daybook_vouchers vouchers = book.fresh();
    vouchers.add(number("12"), book.source("faktura.pdf", testing::pdf_bytes));
    vouchers.add(number("13"), book.source("kvittering.pdf", testing::pdf_bytes));
    const std::set<std::string> stored = book.folder_names();
    const std::string list = read_file(book.list());

    {
      // A copy made for a change that is destroyed without commit: no stored file goes while the
      // change stands or after it, and the list text stays the same.
      Daybook_vouchers changed = vouchers;
      const Book_folder_change dropped(book.root.path());
      test.remove(changed);
      EXPECT_EQ(book.folder_names(), stored);
    }
    EXPECT_EQ(book.folder_names(), stored);
    EXPECT_EQ(read_file(book.list()), list);

    // Once committed, the change lets the removal reach the disk: the reread agrees with memory,
    // the folder holds exactly the listed files, and at least one file is gone.
    Book_folder_change change(book.root.path());
    test.remove(vouchers);
    EXPECT_EQ(change.commit(), "");
    const Daybook_vouchers reread = book.reread();
    EXPECT_TRUE(same_entries(reread, vouchers));
    std::set<std::string> listed;
    for (const Daybook_voucher_record& record : reread.voucher_list()) listed.insert(record.stored_filename);
    EXPECT_EQ(book.folder_names(), listed);
    EXPECT_LT(listed.size(), stored.size());
  }
}

// A directory where the list should be makes clear fail while saving the emptied list; both
// entries and both files are still there afterwards.
TEST(daybook_vouchers_test, clear_empties_the_list_before_any_file_goes) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  vouchers.add(number("12"), book.source("faktura.pdf", testing::pdf_bytes));
  vouchers.add(number("F3"), book.source("kvittering.png", testing::png_bytes));

  fs::rename(book.list(), book.root / "gemt.csv");
  fs::create_directory(book.list());
  EXPECT_THROW(vouchers.clear(), std::runtime_error);
  EXPECT_EQ(vouchers.voucher_list().size(), 2u);
  EXPECT_EQ(book.folder_names().size(), 2u);

  // With the directory gone and the real list still renamed away, clear writes a header-only list
  // and deletes both files.
  fs::remove(book.list());
  vouchers.clear();
  EXPECT_TRUE(vouchers.voucher_list().empty());
  EXPECT_TRUE(book.folder_names().empty());
  EXPECT_EQ(read_file(book.list()), header);
}

// Voucher 13 is left with sequences 1 and 3. Moving voucher 12's only file to 13 gives it 4, one
// above the highest, instead of filling the gap at 2. The stored file keeps its name and place.
TEST(daybook_vouchers_test, a_new_number_gives_the_next_sequence_of_that_number) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) vouchers.add(number("13"), book.source(name, testing::pdf_bytes));
  vouchers.remove(*std::next(vouchers.voucher_list().begin()));  // 13 keeps sequences 1 and 3
  vouchers.add(number("12"), book.source("d.pdf", testing::pdf_bytes));
  // The first record is the one for 12, which sorts before 13.
  const Daybook_voucher_record moving = *vouchers.voucher_list().begin();

  const Daybook_voucher_record moved = vouchers.change_transaction_number(moving, number("13"));

  EXPECT_EQ(moved.transaction_number, number("13"));
  EXPECT_EQ(moved.sequence, 4);
  EXPECT_EQ(moved.stored_filename, moving.stored_filename);
  EXPECT_TRUE(fs::exists(book.folder() / moving.stored_filename));
  EXPECT_EQ(vouchers.count(number("12")), 0);
  EXPECT_EQ(vouchers.count(number("13")), 3);
  EXPECT_EQ(vouchers.max_sequence(number("13")), 4);
  EXPECT_TRUE(same_entries(book.reread(), vouchers));
}

TEST(daybook_vouchers_test, a_new_original_name_is_one_safe_component_with_the_old_extension) {
  struct Case {
    std::string new_name;
    std::string expected;
  };
  const Case cases[] = {
      {"kvittering", "kvittering.pdf"},               // the extension is appended
      {"kvittering.txt", "kvittering.pdf"},           // and replaces another one
      {"a.b", "a.pdf"},
      {std::string(80, 'x'), std::string(66, 'x') + ".pdf"},  // cut to the stem limit
      {"../../etc/x", "x.pdf"},                       // never a path
      {"C:\\Bilag\\b.jpg", "b.pdf"},
      {"s\xF8ster", "s\xEF\xBF\xBDster.pdf"},         // Latin-1 bytes repaired, not cut in half
      // The stem is cut, not the whole name: the extension is not lost, and the dot in
      // "nr." is not taken for one.
      {"Faktura nr. 1234 " + std::string(60, 'x') + ".pdf", "Faktura nr. 1234 " + std::string(49, 'x') + ".pdf"},
      {" kvittering .pdf", "kvittering.pdf"},      // the stem is trimmed as a new file's is
  };
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  vouchers.add(number("12"), book.source("scan.pdf", testing::pdf_bytes));
  // Each change returns the record that now stands in the list, and the next case must change that
  // one.
  Daybook_voucher_record record = *vouchers.voucher_list().begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.new_name);
    const Daybook_voucher_record changed = vouchers.change_original_filename(record, c.new_name);
    EXPECT_EQ(changed.original_filename, fs::path(c.expected));
    EXPECT_EQ(changed.sequence, record.sequence);
    EXPECT_EQ(changed.stored_filename, record.stored_filename);
    EXPECT_EQ(vouchers.voucher_list().size(), 1u);
    record = changed;
  }
  EXPECT_TRUE(same_entries(book.reread(), vouchers));
}

// Counts and highest sequences are kept per number: "12" and "F12" are separate, the unset number
// counts its own entries, and a number with no entries gives 0 for both.
TEST(daybook_vouchers_test, counts_and_sequences_are_per_number_and_kind) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  const fs::path file = book.source("a.pdf", testing::pdf_bytes);
  vouchers.add(number(""), file);
  vouchers.add(number(""), file);
  vouchers.add(number("12"), file);
  vouchers.add(number("F12"), file);
  vouchers.add(number("F12"), file);
  vouchers.add(number("F12"), file);
  EXPECT_EQ(vouchers.count(number("")), 2);
  EXPECT_EQ(vouchers.count(number("12")), 1);
  EXPECT_EQ(vouchers.count(number("F12")), 3);
  EXPECT_EQ(vouchers.count(number("13")), 0);
  EXPECT_EQ(vouchers.max_sequence(number("F12")), 3);
  EXPECT_EQ(vouchers.max_sequence(number("13")), 0);
}

// copy refuses an existing target and leaves it untouched. copy_all_noclobber never replaces a
// file either: two files both named "kvittering.pdf", exported twice, give the plain name and then
// (1), (2) and (3).
TEST(daybook_vouchers_test, copies_out_never_overwrite) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  vouchers.add(number("12"), book.source("kvittering.pdf", testing::pdf_bytes));
  vouchers.add(number("13"), book.source("kvittering.pdf", testing::pdf_bytes));
  const Daybook_voucher_record record = *vouchers.voucher_list().begin();

  const fs::path target = book.root / "ud.pdf";
  write_file(target, "andet");
  expect_runtime_error([&] { vouchers.copy(record, target); }, "Filen \"" + target.string() + "\" findes allerede");
  EXPECT_EQ(read_file(target), "andet");
  vouchers.copy(record, book.root / "ny.pdf");
  EXPECT_EQ(read_file(book.root / "ny.pdf"), testing::pdf_bytes);

  const fs::path export_folder = book.root / "eksport";
  fs::create_directory(export_folder);
  vouchers.copy_all_noclobber(export_folder);
  vouchers.copy_all_noclobber(export_folder);
  std::set<std::string> exported;
  for (const fs::directory_entry& entry : fs::directory_iterator(export_folder)) exported.insert(entry.path().filename());
  EXPECT_EQ(exported, (std::set<std::string>{"kvittering.pdf", "kvittering(1).pdf", "kvittering(2).pdf",
                                             "kvittering(3).pdf"}));
}

// Joining copies the other list's files into this folder and adds its entries under the next
// sequences of F5, so 2 and 3 follow the existing 1. The other list keeps its entries and its own
// files. The result carries an empty name and no cut.
TEST(daybook_vouchers_test, joining_another_list_copies_its_files_and_renumbers) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  vouchers.add(number("F5"), book.source("faktura.pdf", testing::pdf_bytes));
  Daybook_vouchers invoice(book.root / "faktura.csv", book.root / "faktura", 0);
  invoice.add(number("F5"), book.source("bilag1.pdf", testing::pdf_bytes));
  invoice.add(number("F5"), book.source("bilag2.png", testing::png_bytes));

  const Voucher_add_result result = vouchers.add(invoice);

  EXPECT_FALSE(result.truncated);
  EXPECT_EQ(result.name, "");
  EXPECT_EQ(vouchers.count(number("F5")), 3);
  EXPECT_EQ(vouchers.max_sequence(number("F5")), 3);
  for (const Daybook_voucher_record& record : invoice.voucher_list()) {
    EXPECT_TRUE(fs::exists(book.folder() / record.stored_filename));
    EXPECT_TRUE(fs::exists(book.root / "faktura" / record.stored_filename));
  }
  EXPECT_EQ(invoice.voucher_list().size(), 2u);
  EXPECT_TRUE(same_entries(book.reread(), vouchers));
}

// A file where the voucher folder should be, and a list whose parent folder is missing, each stop
// save with a message that names the path.
TEST(daybook_vouchers_test, save_reports_what_it_cannot_create) {
  Book_folder book;
  write_file(book.folder(), "en fil hvor mappen skulle være");
  EXPECT_THAT(message_of<std::runtime_error>([&] { book.fresh().save(); }),
              ::testing::StartsWith("Kladdebilagsfolder \"" + book.folder().string() + "\" kunne ikke oprettes: "));
  const fs::path list = book.root / "mangler" / "kladdebilag.csv";
  expect_runtime_error([&] { Daybook_vouchers(list, book.root / "ind", 0).save(); },
                       "kladdebilagsfil \"" + list.string() +
                           "\" kunne ikke oprettes\nFilen eller mappen findes ikke.");
}

// Adding a list to itself, removing a record that is not listed, and adding to a default-made
// object without a folder each end the program with code 1 and the text of the failed condition.
TEST(daybook_vouchers_death_test, broken_contracts_end_the_program) {
  Book_folder book;
  Daybook_vouchers vouchers = book.fresh();
  EXPECT_EXIT(vouchers.add(vouchers), ::testing::ExitedWithCode(1), "voucher_folder != other.voucher_folder");
  EXPECT_EXIT(vouchers.remove(Daybook_voucher_record{number("12"), 1, "x.pdf", "x.pdf"}),
              ::testing::ExitedWithCode(1), "erased == 1");
  EXPECT_EXIT(Daybook_vouchers().add(number("12"), book.source("a.pdf", testing::pdf_bytes)),
              ::testing::ExitedWithCode(1), "folder_valid\\(\\)");
}

}  // namespace
}  // namespace valnor
