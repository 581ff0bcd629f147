/*
 * Checks how Vouchers keeps a book's posted files: a semicolon-separated list file with a checksum
 * file beside it, and a folder of files named from number and sequence. Most tests build a
 * Book_folder, add source files to a Daybook_vouchers and commit them through a Journal that
 * records or refuses the comments. They then compare the list, the stored files, the journal and
 * what is left in the daybook. Rereading builds a second Vouchers over the same files with 4 as
 * the third argument, which reads the list back and checks each line against the folder.
 */
#include "talvero_engine/vouchers/vouchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/fingerprint_protected_file.h"
#include "support/closed_path.h"
#include "support/expect_error.h"
#include "support/fingerprinted_file.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"
#include "talvero_engine/voucher_fixtures.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::expect_runtime_error;
using testing::number;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;
using testing::write_fingerprinted_file;

// Row the list file begins with. The expected list in the commit test is this row followed by one
// quoted, CRLF-terminated line per record.
const std::string header = "\"bilagsnummer\";\"filnavn\";\"check\"\r\n";

// Stands in for the book's journal: records each comment, or refuses like a write-protected book.
struct Journal {
  // Each pair holds the comment text and the number's text, kept in call order, which ElementsAre
  // checks.
  std::vector<std::pair<std::string, std::string>> comments;
  bool write_protected = false;

  // Single-comment callback used by rename. A refusal throws before anything is recorded, so the
  // refusal tests can expect comments to stay empty.
  Add_journal_comment adder() {
    return [this](const std::string& text, const Transaction_or_invoice_number& on) {
      if (write_protected) throw std::runtime_error("Regnskabet er skrivebeskyttet");
      comments.emplace_back(text, on.to_text());
    };
  }

  // Counts the saves: a posting records all its files' comments with one.
  int saves = 0;
  // Batch callback used by commit. Refusing throws before any comment is stored or any save is
  // counted.
  Add_journal_comments all_adder() {
    return [this](const std::vector<Journal_comment>& added) {
      if (write_protected) throw std::runtime_error("Regnskabet er skrivebeskyttet");
      for (const Journal_comment& comment : added) comments.emplace_back(comment.text, comment.number.to_text());
      ++saves;
    };
  }
};

// The posted list is bilag.csv with its files in bilag. The daybook lives beside it as
// kladdebilag.csv and kladdebilag.
struct Book_folder : testing::Voucher_book_folder {
  Book_folder() : Voucher_book_folder("bilag.csv", "bilag", header) {}

  // Starts the daybook from nothing. The commit test builds one with 4 instead to see what was
  // written to disk.
  Daybook_vouchers daybook() const { return Daybook_vouchers(root / "kladdebilag.csv", root / "kladdebilag", 0); }
  // fresh() and reread() differ only in the third argument. Only reread() gives back the records
  // already in the list file.
  Vouchers fresh() const { return Vouchers(list(), folder(), 0); }
  Vouchers reread() const { return Vouchers(list(), folder(), 4); }
};

// Names come out in voucher_list's iteration order, which is the record ordering checked in
// voucher_record_test.
std::vector<std::string> filenames_of(const Vouchers& vouchers) {
  std::vector<std::string> names;
  for (const Voucher_record& record : vouchers.voucher_list()) names.push_back(record.filename);
  return names;
}

// A missing name is reported as a test failure, and the empty record returned lets the test go on
// to its later checks.
Voucher_record listed(const Vouchers& vouchers, const std::string& filename) {
  for (const Voucher_record& record : vouchers.voucher_list())
    if (record.filename == filename) return record;
  ADD_FAILURE() << filename << " is not listed";
  return {};
}

TEST(vouchers_test, commit_moves_numbered_files_in_list_order) {
  Book_folder book;
  Journal journal;
  Daybook_vouchers daybook = book.daybook();
  daybook.add(number("12"), book.source("kvittering.jpg", testing::jpeg_bytes));
  daybook.add(number("12"), book.source("faktura.pdf", testing::pdf_bytes));
  // An empty number means the file is not ready for posting, so commit leaves it in the daybook.
  daybook.add(number(""), book.source("noter.pdf", testing::pdf_bytes));
  Vouchers vouchers = book.fresh();
  Daybook_voucher_set committed;

  vouchers.commit(journal.all_adder(), daybook, committed);

  // kvittering.jpg was added first, yet faktura.pdf gets sequence 1. Sequences follow the list's
  // order by file name, not the order the files were added.
  EXPECT_EQ(filenames_of(vouchers),
            (std::vector<std::string>{"bilag 0012-1 faktura.pdf", "bilag 0012-2 kvittering.jpg"}));
  EXPECT_EQ(read_file(book.folder() / "bilag 0012-1 faktura.pdf"), testing::pdf_bytes);
  EXPECT_EQ(read_file(book.folder() / "bilag 0012-2 kvittering.jpg"), testing::jpeg_bytes);
  EXPECT_THAT(journal.comments,
              ::testing::ElementsAre(std::pair<std::string, std::string>{"Bilagsfil 'bilag 0012-1 faktura.pdf'", "12"},
                                     std::pair<std::string, std::string>{"Bilagsfil 'bilag 0012-2 kvittering.jpg'", "12"}));
  // Both files' comments reach the journal in one call.
  EXPECT_EQ(journal.saves, 1);
  EXPECT_EQ(committed.size(), 2u);
  // find gives the number of sequences taken for a number: 2 for 12 after two files, 0 for a
  // number never posted.
  EXPECT_EQ(vouchers.find(number("12")), 2);
  EXPECT_EQ(vouchers.find(number("13")), 0);

  // Only the file without a number stays in the daybook, on disk and in its list.
  ASSERT_EQ(daybook.voucher_list().size(), 1u);
  EXPECT_EQ(daybook.voucher_list().begin()->original_filename, "noter.pdf");
  // The posted files have left the daybook folder, not just its list.
  EXPECT_EQ(book.names_in(book.root / "kladdebilag").size(), 1u);
  // Reading the daybook list back from disk confirms the removal was saved, not only held in
  // memory.
  EXPECT_EQ(Daybook_vouchers(book.root / "kladdebilag.csv", book.root / "kladdebilag", 4).voucher_list().size(), 1u);

  // Each record's third field is the fingerprint of the stored file as it was moved.
  EXPECT_EQ(read_file(book.list()),
            header + "\"12\";\"bilag 0012-1 faktura.pdf\";\"" +
                compute_fingerprint(book.folder() / "bilag 0012-1 faktura.pdf") + "\"\r\n" +
                "\"12\";\"bilag 0012-2 kvittering.jpg\";\"" +
                compute_fingerprint(book.folder() / "bilag 0012-2 kvittering.jpg") + "\"\r\n");
  // The checksum file next to the list holds the fingerprint of the whole list file.
  EXPECT_EQ(read_file(checksum_path(book.list())), compute_fingerprint(book.list()));

  // A later posting on the same number continues the sequence, also after a reread.
  Vouchers reread = book.reread();
  EXPECT_EQ(filenames_of(reread), filenames_of(vouchers));
  EXPECT_EQ(reread.find(number("12")), 2);
  // Giving noter.pdf the number 12 makes it postable. Its sequence continues from the 2 that
  // reread found.
  daybook.change_transaction_number(*daybook.voucher_list().begin(), number("12"));
  reread.commit(journal.all_adder(), daybook, committed);
  EXPECT_EQ(filenames_of(reread).back(), "bilag 0012-3 noter.pdf");
  EXPECT_TRUE(daybook.voucher_list().empty());
}

// A file already named bilag 0012-1 faktura.pdf sits in the folder but is not in the list. Commit
// skips to sequence 2 and leaves that file's bytes untouched.
TEST(vouchers_test, a_stray_file_under_the_next_name_does_not_block_posting) {
  Book_folder book;
  Journal journal;
  fs::create_directory(book.folder());
  write_file(book.folder() / "bilag 0012-1 faktura.pdf", "rest af en afbrudt bogføring");
  Daybook_vouchers daybook = book.daybook();
  daybook.add(number("12"), book.source("faktura.pdf", testing::pdf_bytes));
  Vouchers vouchers = book.fresh();
  Daybook_voucher_set committed;

  vouchers.commit(journal.all_adder(), daybook, committed);

  EXPECT_EQ(filenames_of(vouchers), std::vector<std::string>{"bilag 0012-2 faktura.pdf"});
  EXPECT_EQ(read_file(book.folder() / "bilag 0012-2 faktura.pdf"), testing::pdf_bytes);
  EXPECT_EQ(read_file(book.folder() / "bilag 0012-1 faktura.pdf"), "rest af en afbrudt bogføring");
  EXPECT_EQ(committed.size(), 1u);
  EXPECT_EQ(filenames_of(book.reread()), filenames_of(vouchers));  // the stray file is neither listed nor an error
}

TEST(vouchers_test, commit_stops_at_a_name_too_long_for_the_folder) {
  Book_folder book;
  Journal journal;
  // The limit is 71 bytes before decoration: 67 x plus .pdf passes, 68 plus .pdf does not.
  const std::string long_name = std::string(68, 'x') + ".pdf";  // 72 bytes, only possible in a hand-made list
  fs::create_directories(book.root / "kladdebilag");
  for (const char* stored : {"s1.pdf", "s2.pdf", "s3.pdf"}) write_file(book.root / "kladdebilag" / stored, testing::pdf_bytes);
  // A hand-written daybook list gives a name that the daybook's own add would not produce. The
  // list is fingerprinted so that reading it with 4 accepts it.
  write_fingerprinted_file(book.root / "kladdebilag.csv",
                           "\"bilagsnummer\";\"sekvens\";\"oprindeligt filnavn\";\"lagringsfilnavm\"\n"
                           "\"11\";\"1\";\"a.pdf\";\"s1.pdf\"\n"
                           "\"12\";\"1\";\"" + long_name + "\";\"s2.pdf\"\n"
                           "\"13\";\"1\";\"c.pdf\";\"s3.pdf\"\n");
  Daybook_vouchers daybook(book.root / "kladdebilag.csv", book.root / "kladdebilag", 4);
  Vouchers vouchers = book.fresh();
  Daybook_voucher_set committed;

  expect_runtime_error([&] { vouchers.commit(journal.all_adder(), daybook, committed); },
                       "Fejl under kopiering af \"" + long_name + "\":\nFilnavnet \"" + long_name +
                           "\" er for langt\nbrug venligst et kortere navn");

  // Records are handled in list order. Voucher 11 is posted before 12 fails, and 13 is never
  // reached. So the folder, committed and the daybook show exactly one move.
  EXPECT_EQ(filenames_of(vouchers), std::vector<std::string>{"bilag 0011-1 a.pdf"});
  EXPECT_EQ(book.names_in(book.folder()), std::set<std::string>{"bilag 0011-1 a.pdf"});
  ASSERT_EQ(committed.size(), 1u);
  EXPECT_EQ(committed.begin()->original_filename, "a.pdf");
  EXPECT_EQ(daybook.voucher_list().size(), 2u);
}

TEST(vouchers_test, a_journal_that_refuses_the_comments_gets_no_files) {
  Book_folder book;
  Journal journal;
  journal.write_protected = true;
  Daybook_vouchers daybook = book.daybook();
  daybook.add(number("12"), book.source("faktura.pdf", testing::pdf_bytes));
  daybook.add(number("13"), book.source("kvittering.jpg", testing::jpeg_bytes));
  Vouchers vouchers = book.fresh();
  Daybook_voucher_set committed;

  // The error names the first file even though the journal refused the whole batch.
  expect_runtime_error([&] { vouchers.commit(journal.all_adder(), daybook, committed); },
                       "Fejl under kopiering af \"faktura.pdf\":\nRegnskabet er skrivebeskyttet");

  // Neither the list in memory, the list on disk nor the folder holds anything afterwards. Both
  // files are still in the daybook.
  EXPECT_TRUE(vouchers.voucher_list().empty());
  EXPECT_TRUE(book.reread().voucher_list().empty());
  EXPECT_TRUE(book.names_in(book.folder()).empty());
  EXPECT_TRUE(committed.empty());
  EXPECT_EQ(daybook.voucher_list().size(), 2u);
  EXPECT_EQ(book.names_in(book.root / "kladdebilag").size(), 2u);
}

TEST(vouchers_test, damaged_lines_are_refused_with_their_line_number) {
  struct Case {
    std::string line;
    std::string expected;
  };
  const Case cases[] = {
      {"\"0\";\"bilag 0012-1 a.pdf\";", "Ugyldigt bilagsnummer\"0\"."},
      {"\"12\";\"\";", "filnavn mangler"},
      {"\"12\";\"bilag 0012-9 borte.pdf\";", "Fil \"bilag 0012-9 borte.pdf\" hørende til bilag 12 mangler."},
      {"\"12\";\"../bilag.csv\";", "Fil \"../bilag.csv\" hørende til bilag 12 mangler."},   // never looked up outside
      {"\"12\";\"/etc/passwd\";", "Fil \"/etc/passwd\" hørende til bilag 12 mangler."},
      {"\"12\";\"bilag 0012-1 link.pdf\";", "Fil \"bilag 0012-1 link.pdf\" hørende til bilag 12 mangler."},  // not followed
      {"\"12\";\"x.pdf\";", "Filnavnet \"x.pdf\" hørende til bilag 12 er ikke et bilagsfilnavn"},
      {"\"12\";\"bilag 0012-0 nul.pdf\";", "Filnavnet \"bilag 0012-0 nul.pdf\" hørende til bilag 12 er ikke et bilagsfilnavn"},
      {"\"12\";\"bilag 0012-1 a.pdf\";\"" + std::string(32, '0') + "\"",
       "Konsistenscheck fejlede for filen \"bilag 0012-1 a.pdf\" hørende til bilag 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new book per case keeps one case's files from affecting the next.
    Book_folder book;
    // The second argument puts these files in the voucher folder. That is why x.pdf and bilag
    // 0012-0 nul.pdf are refused for their names rather than reported missing.
    book.write_list(c.line + "\r\n", {"bilag 0012-1 a.pdf", "bilag 0012-0 nul.pdf", "x.pdf"});
    // The link points to a real PDF outside the book, and its case expects it to be reported as
    // missing.
    fs::create_symlink(book.source("hemmelig.pdf", testing::pdf_bytes), book.folder() / "bilag 0012-1 link.pdf");
    expect_runtime_error([&] { book.reread(); }, "Fejl i bilagsliste linje 2: " + c.expected);
  }
}

TEST(vouchers_test, a_changed_voucher_file_is_found_when_the_book_is_read) {
  Book_folder book;
  Journal journal;
  Daybook_vouchers daybook = book.daybook();
  daybook.add(number("F4"), book.source("faktura.pdf", testing::pdf_bytes));
  Daybook_voucher_set committed;
  book.fresh().commit(journal.all_adder(), daybook, committed);

  // Appending bytes changes the fingerprint, so the stored check no longer matches when the list
  // is read.
  write_file(book.folder() / "bilag 00F4-1 faktura.pdf", testing::pdf_bytes + "ændret");
  expect_runtime_error([&] { book.reread(); },
                       "Fejl i bilagsliste linje 2: Konsistenscheck fejlede for filen \"bilag 00F4-1 faktura.pdf\" "
                       "hørende til bilag F4");
}

// A posted file its user may not read is intact as far as anyone knows: the book names it, in
// quotes, and says why, rather than calling it changed or missing.
TEST(vouchers_test, a_voucher_file_that_cannot_be_read_is_named_with_the_reason) {
  Book_folder book;
  Journal journal;
  Daybook_vouchers daybook = book.daybook();
  daybook.add(number("F4"), book.source("faktura.pdf", testing::pdf_bytes));
  Daybook_voucher_set committed;
  book.fresh().commit(journal.all_adder(), daybook, committed);
  const fs::path stored = book.folder() / "bilag 00F4-1 faktura.pdf";
  const testing::Without_file_privileges user;
  // The test skips, instead of passing, wherever the permission change cannot take effect.
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  // Makes the stored file unreadable for the rest of the test.
  const testing::Closed_path closed(stored);
  expect_runtime_error([&] { book.reread(); }, "Fejl i bilagsliste linje 2: Kunne ikke åbne filen \"" +
                                                   stored.string() +
                                                   "\"\nDer er ikke adgang til at læse filen eller mappen.");
}

TEST(vouchers_test, reading_fills_missing_fingerprints_and_leaves_unlisted_files_alone) {
  Book_folder book;
  // The same line appears twice and the list has an empty fingerprint field. The unlisted bilag
  // 0099-1 løs.pdf is placed in the folder too.
  book.write_list("\"12\";\"bilag 0012-1 a.pdf\";\n\"12\";\"bilag 0012-1 a.pdf\";\n",
                  {"bilag 0012-1 a.pdf", "bilag 0099-1 løs.pdf"});
  const Vouchers vouchers = book.reread();
  // The duplicate line collapses into one set entry.
  ASSERT_EQ(vouchers.voucher_list().size(), 1u);
  // The empty check field is filled from the file on disk while reading.
  EXPECT_EQ(vouchers.voucher_list().begin()->check, compute_fingerprint(book.folder() / "bilag 0012-1 a.pdf"));
  EXPECT_EQ(vouchers.find(number("12")), 2);  // counted per line read, so a sequence is never reused
  EXPECT_TRUE(fs::exists(book.folder() / "bilag 0099-1 løs.pdf"));

  // With 2 as the third argument the same list gives no records.
  EXPECT_TRUE(Vouchers(book.list(), book.folder(), 2).voucher_list().empty());
}

// Holds a book with faktura.pdf and scan.png posted under 12 as sequences 1 and 2. The journal
// comments are then cleared so each test sees only its own.
struct Renamed_book {
  Book_folder book;
  Journal journal;
  Vouchers vouchers;

  Renamed_book() {
    Daybook_vouchers daybook = book.daybook();
    daybook.add(number("12"), book.source("faktura.pdf", testing::pdf_bytes));
    daybook.add(number("12"), book.source("scan.png", testing::png_bytes));
    Daybook_voucher_set committed;
    // vouchers starts default-constructed. It must be given a book before commit, which the death
    // test shows aborts on a default Vouchers.
    vouchers = book.fresh();
    vouchers.commit(journal.all_adder(), daybook, committed);
    journal.comments.clear();
  }
};

TEST(vouchers_test, rename_keeps_number_sequence_and_extension) {
  Renamed_book renamed;
  Vouchers& vouchers = renamed.vouchers;

  // The result keeps 12, sequence 2 and the .png extension of the stored file. The .pdf in the new
  // name is dropped.
  vouchers.rename_voucher(renamed.journal.adder(), listed(vouchers, "bilag 0012-2 scan.png"), "husleje marts.pdf");

  EXPECT_EQ(filenames_of(vouchers),
            (std::vector<std::string>{"bilag 0012-1 faktura.pdf", "bilag 0012-2 husleje marts.png"}));
  EXPECT_EQ(renamed.book.names_in(renamed.book.folder()),
            (std::set<std::string>{"bilag 0012-1 faktura.pdf", "bilag 0012-2 husleje marts.png"}));
  EXPECT_THAT(renamed.journal.comments,
              ::testing::ElementsAre(std::pair<std::string, std::string>{
                  "Omdøbt bilagsfil 'bilag 0012-2 scan.png'->'bilag 0012-2 husleje marts.png'", "12"}));
  // The fingerprint is left empty until the list is next read.
  EXPECT_THAT(read_file(renamed.book.list()),
              ::testing::EndsWith("\"12\";\"bilag 0012-2 husleje marts.png\";\r\n"));
  // The next read computes the fingerprint that rename left empty.
  EXPECT_EQ(listed(renamed.book.reread(), "bilag 0012-2 husleje marts.png").check,
            compute_fingerprint(renamed.book.folder() / "bilag 0012-2 husleje marts.png"));

  // The name the file already has changes nothing and records nothing.
  vouchers.rename_voucher(renamed.journal.adder(), listed(vouchers, "bilag 0012-1 faktura.pdf"), "faktura.txt");
  // faktura.txt reduces to the stem faktura plus the stored .pdf, which is the current name, so no
  // comment is added.
  EXPECT_EQ(renamed.journal.comments.size(), 1u);
}

// Each case renames the result of the one before, so the stored file always keeps .pdf from
// faktura.pdf.
TEST(vouchers_test, rename_makes_any_name_one_safe_component) {
  struct Case {
    std::string new_name;
    std::string expected;
  };
  const Case cases[] = {
      {"../../x", "bilag 0012-1 x.pdf"},
      {"/etc/passwd", "bilag 0012-1 passwd.pdf"},
      {"a\\..\\b", "bilag 0012-1 b.pdf"},
      {"C:\\Users\\Ida\\kvittering.jpg", "bilag 0012-1 kvittering.pdf"},
      {"s\xF8ster", "bilag 0012-1 s\xEF\xBF\xBDster.pdf"},
      {std::string(66, 'y'), "bilag 0012-1 " + std::string(66, 'y') + ".pdf"},  // the longest that passes
  };
  Renamed_book renamed;
  std::string current = "bilag 0012-1 faktura.pdf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.new_name);
    renamed.vouchers.rename_voucher(renamed.journal.adder(), listed(renamed.vouchers, current), c.new_name);
    EXPECT_TRUE(fs::exists(renamed.book.folder() / c.expected));
    // Exactly two files remain after each step: the old name is gone and nothing appeared beside
    // it.
    EXPECT_EQ(renamed.book.names_in(renamed.book.folder()).size(), 2u);
    current = c.expected;
  }
  // Nothing named x, passwd, b or kvittering was created in the root. Every unsafe name stayed
  // inside the voucher folder.
  EXPECT_EQ(renamed.book.names_in(renamed.book.root.path()),
            (std::set<std::string>{"bilag", "bilag.csv", "bilag.csv.checksum", "ind", "kladdebilag",
                                   "kladdebilag.csv", "kladdebilag.csv.checksum"}));
}

TEST(vouchers_test, rename_refusals_change_nothing) {
  Renamed_book renamed;
  const std::string list_before = read_file(renamed.book.list());
  // A file occupies the name "optaget" would produce, so that case expects a refusal.
  write_file(renamed.book.folder() / "bilag 0012-1 optaget.pdf", "en anden fil");
  const Voucher_record record = listed(renamed.vouchers, "bilag 0012-1 faktura.pdf");
  struct Case {
    std::string new_name;
    std::string expected;
  };
  const Case cases[] = {
      {"", "Filnavnet må ikke være tomt"},
      {"***", "Filnavnet må ikke være tomt"},  // nothing usable left
      {std::string(67, 'y'), "Filnavnet \"bilag 0012-1 " + std::string(67, 'y') +
                                 ".pdf\" er for langt\nbrug venligst et kortere navn"},  // 67 + ".tiff" > 71
      {"optaget", "Filen \"bilag 0012-1 optaget.pdf\" findes allerede"},              // never renamed over a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.new_name);
    expect_runtime_error([&] { renamed.vouchers.rename_voucher(renamed.journal.adder(), record, c.new_name); },
                         c.expected);
  }

  // A write-protected book refuses the journal comment; the file keeps its old name.
  renamed.journal.write_protected = true;
  expect_runtime_error([&] { renamed.vouchers.rename_voucher(renamed.journal.adder(), record, "husleje"); },
                       "Regnskabet er skrivebeskyttet");

  // After every refusal, the list, both files, the record names and the journal are exactly as
  // before.
  EXPECT_EQ(read_file(renamed.book.list()), list_before);
  EXPECT_EQ(read_file(renamed.book.folder() / "bilag 0012-1 optaget.pdf"), "en anden fil");
  EXPECT_EQ(read_file(renamed.book.folder() / "bilag 0012-1 faktura.pdf"), testing::pdf_bytes);
  EXPECT_EQ(filenames_of(renamed.vouchers),
            (std::vector<std::string>{"bilag 0012-1 faktura.pdf", "bilag 0012-2 scan.png"}));
  EXPECT_TRUE(renamed.journal.comments.empty());
}

TEST(vouchers_test, copy_replaces_an_existing_target_only_when_asked) {
  Renamed_book renamed;
  const Voucher_record record = listed(renamed.vouchers, "bilag 0012-1 faktura.pdf");
  const fs::path target = renamed.book.root / "ud.pdf";
  write_file(target, "gammel");
  // With copy_options::none an existing target is reported, and its bytes stay as they were.
  expect_runtime_error([&] { renamed.vouchers.copy(record, target, fs::copy_options::none); },
                       "Filen \"" + target.string() + "\" findes allerede");
  EXPECT_EQ(read_file(target), "gammel");
  // overwrite_existing replaces the target with the stored voucher's bytes.
  renamed.vouchers.copy(record, target, fs::copy_options::overwrite_existing);
  EXPECT_EQ(read_file(target), testing::pdf_bytes);
}

TEST(vouchers_test, save_reports_a_list_it_cannot_create) {
  Book_folder book;
  const fs::path list = book.root / "mangler" / "bilag.csv";
  // The list's folder does not exist, so saving fails. The message names the list and gives the
  // reason.
  expect_runtime_error([&] { Vouchers(list, book.folder(), 0).save(); },
                       "bilagsfil \"" + list.string() + "\" kunne ikke oprettes\nFilen eller mappen findes ikke.");
}

TEST(vouchers_death_test, broken_contracts_end_the_program) {
  Renamed_book renamed;
  // A record absent from the list breaks rename's contract, and the process exits with code 1
  // showing the failed condition.
  EXPECT_EXIT(renamed.vouchers.rename_voucher(renamed.journal.adder(),
                                              Voucher_record{number("12"), "bilag 0012-7 ukendt.pdf", ""}, "ny"),
              ::testing::ExitedWithCode(1), "voucher_list.contains\\(vr\\)");
  Daybook_vouchers daybook = renamed.book.daybook();
  Daybook_voucher_set committed;
  // A default Vouchers has no valid folder, so commit ends the process instead of throwing.
  EXPECT_EXIT(Vouchers().commit(renamed.journal.all_adder(), daybook, committed), ::testing::ExitedWithCode(1),
              "folder_valid\\(\\)");
}

}  // namespace
}  // namespace valnor
