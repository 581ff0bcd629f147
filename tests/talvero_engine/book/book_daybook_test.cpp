/*
 * Tests how a Book keeps, imports, refuses and hands on its daybook lines, its post-close entries,
 * its company information and its daybook voucher files. Each test builds a fresh
 * Book_environment, creates a book from a Book_content, opens it and checks both the returned
 * state and the book folder. A snapshot of the folder taken before a refused or failed call must
 * equal the folder afterwards, which shows that a failure writes nothing. Opening the book again
 * after an inner scope ends checks what was stored. Stuck_transfer is put in place through
 * Scoped_file_calls to make chosen file calls fail.
 */
#include "talvero_engine/book/book.h"

#include "platform/durable_file.h"
#include "platform/file_calls.h"
#include "support/abandoned_temporaries.h"
#include "support/closed_path.h"
#include "support/expect_error.h"
#include "support/without_file_privileges.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/voucher_fixtures.h"

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Book_environment;
using testing::Book_content;
using testing::expect_runtime_error;
using testing::folder_contents;
using testing::Obstacle;
using testing::Unwritable_file;
using testing::pending_checksum_of;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

const std::string daybook_header_line =
    "\"bilag\";\"dato\";\"tekst\";\"konto\";\"moms\";\"til (debet)\";\"fra (kredit)\";\"modkonto\"\n";
// The same with the identity of each line kept for the next period.
const std::string post_close_header_line =
    "\"bilag\";\"dato\";\"tekst\";\"konto\";\"moms\";\"til (debet)\";\"fra (kredit)\";\"modkonto\";\"identitet\"\n";

// The field order follows the header: voucher, date, text, account, VAT, debit, credit and counter
// account. Only the voucher and the text vary, so two lines differ by those alone.
Daybook_entry line(const std::string& voucher, const std::string& text) {
  return Daybook_entry{voucher, "5/3 2024", text, "5310", "", "100", "", "1100"};
}

// The daybook most tests start from; its order is checked against what the book returns.
const std::vector<Daybook_entry> two_lines = {line("1", "Salg"), line("2", "Husleje")};

// Writing the same lines in the same order leaves the folder and changed() as they were; swapping
// them counts as a change and is stored.
TEST(book_daybook_test, an_unchanged_daybook_writes_nothing_and_another_order_is_saved) {
  Book_environment environment;
  Book_content content;
  content.daybook = two_lines;
  environment.new_book("A", content);
  {
    Book book = environment.open("A");
    const auto before = folder_contents(book.folder());
    book.update_daybook(two_lines);
    EXPECT_EQ(folder_contents(book.folder()), before);
    EXPECT_FALSE(book.changed());
    book.update_daybook({two_lines[1], two_lines[0]});
    EXPECT_TRUE(book.changed());
  }
  EXPECT_EQ(environment.open("A").daybook(), (std::vector<Daybook_entry>{two_lines[1], two_lines[0]}));
}

// The refusal is expected even for update_daybook with the lines the book already has, so the
// read-only check comes before any comparison.
TEST(book_daybook_test, a_write_protected_book_refuses_every_change_even_without_a_difference) {
  Book_environment environment;
  Book_content content;
  content.daybook = two_lines;
  environment.new_book("A", content);
  Book book = environment.open("A");
  // A source that holds only a header, enough for the calls that take a file.
  const fs::path source = environment.data / "kladde.csv";
  write_file(source, daybook_header_line);
  book.set_read_only(true);
  const auto before = folder_contents(book.folder());
  const std::string refused = "Regnskabet er skrivebeskyttet";
  expect_runtime_error([&] { book.update_daybook(two_lines); }, refused);
  expect_runtime_error([&] { book.import_daybook_entries(source); }, refused);
  expect_runtime_error([&] { book.update_company_information(Company_information()); }, refused);
  expect_runtime_error([&] { book.add_journal_comment("x", Transaction_or_invoice_number()); }, refused);
  expect_runtime_error(
      [&] { book.add_daybook_voucher(Transaction_or_invoice_number(Transaction_number(1)), source); }, refused);
  // None of the five refused calls may leave anything in the folder.
  EXPECT_EQ(folder_contents(book.folder()), before);
}

TEST(book_daybook_test, imported_lines_come_last_and_need_no_checksum) {
  Book_environment environment;
  Book_content content;
  content.daybook = two_lines;
  environment.new_book("A", content);
  const fs::path source = environment.data / "efterposteringer til 2025.csv";
  // Line "8" has no date, and a blank line sits between "8" and "9"; the test expects three
  // imported lines, so the blank line is skipped. No checksum file is written beside the source.
  write_file(source, daybook_header_line + "\"7\";\"2/1 2025\";\"A\";;;;;\n\"8\";;\"B\";;;;;\n\n\"9\";;\"C\";;;;;\n");
  {
    Book book = environment.open("A");
    // The book is closed before the import, and the import still goes through.
    book.set_closed();
    book.import_daybook_entries(source);
  }
  const std::vector<Daybook_entry> daybook = environment.open("A").daybook();
  // Two existing lines plus three imported ones give 5, and the old lines keep indexes 0 and 1.
  ASSERT_EQ(daybook.size(), 5u);
  EXPECT_EQ(daybook[1], two_lines[1]);
  EXPECT_EQ(daybook[2].bilag, "7");
  EXPECT_EQ(daybook[2].dato, "2/1 2025");
  EXPECT_EQ(daybook[4].tekst, "C");
}

TEST(book_daybook_test, an_import_that_cannot_be_read_changes_nothing) {
  // Builds the expected message: the path of the source on the first line, then the reason on the
  // next.
  const auto refused = [](const fs::path& source, const std::string& reason) {
    return "Kan ikke åbne filen \"" + source.string() + "\"\n" + reason;
  };
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> make;  // the source, made in the given folder
    // An empty reason makes the test expect the text in expected instead of a message built by
    // refused.
    std::string reason;                             // "" for the reader's own message below
    std::string expected = {};
  };
  std::vector<Case> cases = {
      // A missing file would otherwise look empty, and the exported lines would be lost.
      {"no file", [](const fs::path& folder) { return folder / "væk.csv"; }, "Filen eller mappen findes ikke."},
      // A folder opens on Linux but is no file.
      {"a folder", [](const fs::path& folder) { fs::create_directory(folder / "mappe"); return folder / "mappe"; },
       "Det er en mappe, ikke en fil."},
      // A named pipe would keep the program waiting for a writer for ever.
      {"a named pipe",
       [](const fs::path& folder) {
         EXPECT_EQ(::mkfifo((folder / "kanal.csv").c_str(), 0600), 0);
         return folder / "kanal.csv";
       },
       "Det er ikke en almindelig fil, men fx en navngiven kanal eller en enhed."},
      // The CSV reader's errors pass through unchanged.
      {"not utf-8",
       [](const fs::path& folder) {
         write_file(folder / "latin1.csv", daybook_header_line + "\"1\";;\"K\xF8" "b\";;;;;\n");
         return folder / "latin1.csv";
       },
       "", "Filen er ikke i utf8-format! Linje 2"},
  };
  // in_force tells whether a file without read access can be made here; when it cannot, that case
  // is left out and the reason is printed.
  const testing::Without_file_privileges user;
  // Declared outside the cases so that the Closed_path made inside the lambda outlives the call.
  std::optional<testing::Closed_path> closed;
  if (user.in_force())
    cases.push_back({"no read access",
                     [&](const fs::path& folder) {
                       write_file(folder / "lukket.csv", daybook_header_line);
                       closed.emplace(folder / "lukket.csv");
                       return folder / "lukket.csv";
                     },
                     "Der er ikke adgang til at læse filen eller mappen."});
  else
    std::cout << "not tried, a file without read access: " << user.why_not() << "\n";
  // Each case gets its own environment and book, so the files of one case cannot affect another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book_content content;
    content.daybook = two_lines;
    environment.new_book("A", content);
    Book book = environment.open("A");
    const fs::path source = c.make(environment.data.path());
    const auto before = folder_contents(book.folder());
    expect_runtime_error([&] { book.import_daybook_entries(source); },
                         c.reason.empty() ? c.expected : refused(source, c.reason));
    // The book's lines in memory stay the two it had, as well as its files.
    EXPECT_EQ(book.daybook(), two_lines);
    EXPECT_EQ(folder_contents(book.folder()), before);
    // The Closed_path is released at the end of each case, before that case's environment is
    // destroyed.
    closed.reset();
  }
}

// Entries appended to a closed book are stored with an identity each, written out with those
// identities on transfer, removed from the book and then imported by another book.
TEST(book_daybook_test, post_close_entries_are_kept_then_transferred_to_the_next_period) {
  Book_environment environment;
  environment.new_book("A");
  const fs::path target = environment.data / "ud" / "efterposteringer.csv";
  fs::create_directories(target.parent_path());
  {
    Book book = environment.open("A");
    book.set_closed();
    // With nothing kept, a transfer writes no file at all.
    EXPECT_FALSE(book.has_post_close_daybook_entries());
    book.transfer_post_close_daybook_entries(target);
    EXPECT_FALSE(fs::exists(target));
    // Two appends add up: the reopened book shows both lines in order.
    book.append_post_close_daybook_entries({line("1", "Efter 1")});
    book.append_post_close_daybook_entries({line("2", "Efter 2")});
  }
  std::vector<std::string> identities;
  {
    Book book = environment.open("A");
    EXPECT_EQ(book.post_close_entries(), (std::vector<Daybook_entry>{line("1", "Efter 1"), line("2", "Efter 2")}));
    // The identities are collected before the transfer so the file can be compared with them.
    for (const Post_close_entry& entry : book.identified_post_close_entries()) identities.push_back(entry.identity);
    book.transfer_post_close_daybook_entries(target);
    EXPECT_FALSE(book.has_post_close_daybook_entries());
  }
  // Each line has an identity of its own, kept with it from the moment it was kept.
  ASSERT_EQ(identities.size(), 2u);
  // Each identity is 36 characters long, and the two differ.
  EXPECT_EQ(identities[0].size(), 36u);
  EXPECT_NE(identities[0], identities[1]);
  // The transfer file uses the header with the extra identity column. Empty fields such as VAT and
  // credit are written without quotes, and each line ends with its identity.
  EXPECT_EQ(read_file(target), post_close_header_line +
                                   "\"1\";\"5/3 2024\";\"Efter 1\";\"5310\";;\"100\";;\"1100\";\"" + identities[0] +
                                   "\"\n\"2\";\"5/3 2024\";\"Efter 2\";\"5310\";;\"100\";;\"1100\";\"" +
                                   identities[1] + "\"\n");
  // A checksum file is written beside the transfer file.
  EXPECT_TRUE(fs::exists(checksum_path(target)));
  // After the transfer the book's own list keeps only its header.
  EXPECT_EQ(read_file(environment.folder() / "efterposteringer.csv"), post_close_header_line);
  EXPECT_TRUE(environment.open("A").post_close_entries().empty());

  environment.new_book("B");
  {
    Book next = environment.open("B");
    // Book B imports the file written by A and gets both lines.
    next.import_daybook_entries(target);
  }
  EXPECT_EQ(environment.open("B").daybook().size(), 2u);
}

TEST(book_daybook_test, a_transfer_that_fails_or_targets_the_book_folder_keeps_the_entries) {
  Book_environment environment;
  environment.new_book("A");
  Book book = environment.open("A");
  book.append_post_close_daybook_entries({line("1", "Efter")});
  const auto before = folder_contents(book.folder());
  // All three targets lie in the book folder, one of them reached through "bilag/.." and one being
  // the book's own list, and each is refused with the same message naming the path.
  for (const fs::path& inside : {book.folder() / "x.csv", book.folder() / "bilag" / ".." / "kassekladde.csv",
                                 book.folder() / "efterposteringer.csv"}) {
    SCOPED_TRACE(inside.string());
    expect_runtime_error([&] { book.transfer_post_close_daybook_entries(inside); },
                         "Efterposteringerne kan ikke overføres til en fil i regnskabets egen mappe: \"" +
                             inside.string() + "\"");
  }
  const fs::path target = environment.data / "ud.csv";
  {
    // The Obstacle stands where the target's pending checksum would go, so the transfer throws;
    // afterwards the entries are still in the book and its folder is unchanged.
    const Obstacle obstacle(pending_checksum_of(target));
    EXPECT_THROW(book.transfer_post_close_daybook_entries(target), std::runtime_error);
  }
  EXPECT_TRUE(book.has_post_close_daybook_entries());
  EXPECT_EQ(folder_contents(book.folder()), before);
}

// The book's emptied list cannot be written, and, when asked, the file written for the entries
// cannot be removed again either.
class Stuck_transfer : public platform::File_calls {
public:
  // book_folder_ and target_ are compared with the paths given to create and remove, so they must
  // be given in the same form the book uses.
  Stuck_transfer(fs::path book_folder, fs::path target, bool removable)
      : book_folder_(std::move(book_folder)), target_(std::move(target)), removable_(removable) {}

  // Fails only a temporary file in the book folder whose target name starts with
  // "efterposteringer.csv", so the rewrite of the book's list fails. Names that begin with it,
  // such as a checksum, fail too. Every other create passes on to the base class.
  int create(const fs::path& path, int flags, mode_t mode) override {
    const std::optional<platform::Temporary_file_name> name =
        platform::read_temporary_file_name(path.filename().string());
    if (path.parent_path() == book_folder_ && name && name->target.starts_with("efterposteringer.csv"))
      return failed();
    return File_calls::create(path, flags, mode);
  }
  // Fails removal of the target only when removable_ is false, so the file written for the entries
  // stays behind.
  int remove(const fs::path& path, bool folder) override {
    if (!removable_ && path == target_) return failed();
    return File_calls::remove(path, folder);
  }

private:
  // Reports failure as -1 with errno set to EIO, as the overridden calls return it.
  static int failed() {
    errno = EIO;
    return -1;
  }

  fs::path book_folder_;
  fs::path target_;
  bool removable_;
};

// The file is written before the entries leave the book. When the book cannot be emptied
// after it, the file goes again, so the entries are in one place only; should it stay, the
// message says where they are.
TEST(book_daybook_test, a_transfer_whose_book_cannot_be_emptied_takes_its_file_back) {
  struct Case {
    bool removable;
    // Empty when the file could be removed, so any message ending passes the check.
    std::string after_the_error;  // "<target>" stands for the file
  };
  const Case cases[] = {
      {true, ""},
      {false,
       "\n\nEfterposteringerne er stadig i regnskabet, men de står også i filen \"<target>\", som ikke kunne slettes "
       "igen.\nSlet filen, før du eksporterer efterposteringerne igen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removable ? "removable" : "stuck");
    Book_environment environment;
    environment.new_book("A");
    Book book = environment.open("A");
    book.append_post_close_daybook_entries({line("1", "Efter")});
    const auto before = folder_contents(book.folder());
    const fs::path target = environment.data / "ud.csv";
    std::string message;
    {
      // The failing calls are in force only inside this scope, so the checks below use ordinary
      // file calls.
      Stuck_transfer calls(book.folder(), target, c.removable);
      const platform::Scoped_file_calls in_place(calls);
      message = testing::message_of<std::runtime_error>([&] { book.transfer_post_close_daybook_entries(target); });
    }
    // Either way the message starts with the error from writing the book's own list.
    const std::string write_error =
        "Fejl ved skrivning af kassekladde til filen \"" + (book.folder() / "efterposteringer.csv").string() + "\": ";
    EXPECT_TRUE(message.starts_with(write_error)) << message;
    std::string rest = c.after_the_error;
    // Eight is the length of "<target>", which is replaced by the real path.
    if (const std::size_t at = rest.find("<target>"); at != std::string::npos) rest.replace(at, 8, target.string());
    EXPECT_TRUE(message.ends_with(rest)) << message;
    // The entries stay in the book. The file and its checksum remain only when they could not be
    // removed again.
    EXPECT_EQ(book.post_close_entries(), std::vector<Daybook_entry>{line("1", "Efter")});
    EXPECT_EQ(folder_contents(book.folder()), before);
    EXPECT_EQ(fs::exists(target), !c.removable);
    EXPECT_EQ(fs::exists(checksum_path(target)), !c.removable);
  }
}

// A transfer cut off between its file and its book leaves the entries in both, and the next
// transfer writes them again; the next period's book takes each line only once. A file of
// lines without identities (made elsewhere) is taken as often as it comes.
TEST(book_daybook_test, a_line_carried_from_a_closed_book_is_imported_only_once) {
  // Book A writes its two entries with identities to first. Book B imports first once and
  // elsewhere twice, and then refuses any file holding an identity it has already imported.
  Book_environment environment;
  environment.new_book("A");
  environment.new_book("B");
  const fs::path first = environment.data / "første.csv";
  {
    Book closed = environment.open("A");
    closed.append_post_close_daybook_entries({line("1", "Efter 1"), line("2", "Efter 2")});
    closed.transfer_post_close_daybook_entries(first);
  }
  const std::string transferred = read_file(first);
  // The substring from the line for voucher "2" to the end, so it keeps its identity and newline.
  const std::string second_line = transferred.substr(transferred.find("\"2\";"));
  const fs::path again = environment.data / "anden.csv";
  write_file(again, transferred + "\"3\";\"5/3 2024\";\"Efter 3\";\"5310\";;\"100\";;\"1100\";\"ny\"\n");
  const fs::path twice = environment.data / "to gange.csv";
  // A file with the identity header and the line for voucher "2" written twice.
  write_file(twice, post_close_header_line + second_line + second_line);
  const fs::path elsewhere = environment.data / "andetsteds.csv";
  // Lines without an identity column, so they can be imported as often as they come.
  write_file(elsewhere, daybook_header_line + "\"7\";\"5/3 2024\";\"Andet\";\"5310\";;\"100\";;\"1100\"\n");

  Book next = environment.open("B");
  next.import_daybook_entries(first);
  next.import_daybook_entries(elsewhere);
  next.import_daybook_entries(elsewhere);
  const std::vector<Daybook_entry> imported = next.daybook();
  // Two lines from first plus one from each of the two imports of elsewhere gives 4.
  ASSERT_EQ(imported.size(), 4u);
  // Each refused line is listed on its own line with its fields joined by ", ".
  const std::string lines_of_first = "\n1, 5/3 2024, Efter 1, 5310, , 100, , 1100\n2, 5/3 2024, Efter 2, 5310, , 100, , 1100";
  const auto refusal = [](const fs::path& file, const std::string& lines) {
    return "Filen \"" + file.string() + "\" indeholder efterposteringer, der allerede er indlæst i regnskabet:" + lines +
           "\n\nIngen af filens linjer er indlæst.";
  };
  const auto before = folder_contents(next.folder());
  expect_runtime_error([&] { next.import_daybook_entries(again); }, refusal(again, lines_of_first));
  expect_runtime_error([&] { next.import_daybook_entries(first); }, refusal(first, lines_of_first));
  EXPECT_EQ(next.daybook(), imported);
  EXPECT_EQ(folder_contents(next.folder()), before);

  // The identities are kept with the book, and a file that holds one line twice is refused
  // like a line imported before.
  next = Book();
  Book reopened = environment.open("B");
  expect_runtime_error([&] { reopened.import_daybook_entries(first); }, refusal(first, lines_of_first));
  environment.new_book("C");
  Book other = environment.open("C");
  // Book C has imported nothing, yet the file is refused because it holds the same line twice;
  // that line is listed once and C's daybook stays empty.
  expect_runtime_error([&] { other.import_daybook_entries(twice); },
                       refusal(twice, "\n2, 5/3 2024, Efter 2, 5310, , 100, , 1100"));
  EXPECT_TRUE(other.daybook().empty());
}

// Lines kept before lines had identities get theirs in the book before any file holds them,
// so a transfer made again after a failed one carries the same.
TEST(book_daybook_test, lines_kept_without_identities_get_them_before_they_leave_the_book) {
  // The book's list is rewritten with the plain header, so its line has no identity when the book
  // opens.
  Book_environment environment;
  environment.new_book("A");
  testing::rewrite_book_file(environment.folder() / "efterposteringer.csv",
                             daybook_header_line + "\"1\";\"5/3 2024\";\"Gammel\";\"5310\";;\"100\";;\"1100\"\n");
  const fs::path target = environment.data / "ud.csv";
  std::string identity;
  {
    Book book = environment.open("A");
    EXPECT_EQ(book.identified_post_close_entries().at(0).identity, "");
    // The transfer fails because of the Obstacle, but the line has been given its identity in the
    // book by then.
    const Obstacle obstacle(pending_checksum_of(target));
    EXPECT_THROW(book.transfer_post_close_daybook_entries(target), std::runtime_error);
    identity = book.identified_post_close_entries().at(0).identity;
  }
  EXPECT_EQ(identity.size(), 36u);
  Book book = environment.open("A");
  // The identity given during the failed transfer is stored and comes back after reopening, and
  // the later transfer writes that same identity.
  EXPECT_EQ(book.identified_post_close_entries().at(0).identity, identity);
  book.transfer_post_close_daybook_entries(target);
  EXPECT_NE(read_file(target).find(";\"" + identity + "\"\n"), std::string::npos);
}

TEST(book_daybook_test, company_information_is_replaced_whole_and_a_failed_save_keeps_the_old) {
  Book_environment environment;
  Book_content content;
  content.company_information.set("Navn", "Gammel ApS");
  content.company_information.set("Telefon", "12345678");
  environment.new_book("A", content);
  Company_information information;
  information.set("Navn", "Ny ApS");
  {
    Book book = environment.open("A");
    {
      // While firma.csv cannot be written, the update throws and the old information stays in
      // memory.
      const Unwritable_file unwritable(book.folder() / "firma.csv");
      EXPECT_THROW(book.update_company_information(information), std::runtime_error);
    }
    EXPECT_EQ(book.company_information().get("Navn"), "Gammel ApS");
    book.update_company_information(information);
  }
  const Book book = environment.open("A");
  EXPECT_EQ(book.company_information().get("Navn"), "Ny ApS");
  // A key that is missing from the new information reads as "", so the update replaces the whole
  // set and merges nothing.
  EXPECT_EQ(book.company_information().get("Telefon"), "");
}

TEST(book_daybook_test, daybook_voucher_files_are_attached_renamed_renumbered_and_removed) {
  Book_environment environment;
  environment.new_book("A");
  const fs::path source = environment.data / "scan.pdf";
  write_file(source, testing::pdf_bytes);
  const Transaction_or_invoice_number twelve(Transaction_number(12));
  const Transaction_or_invoice_number thirteen(Transaction_number(13));
  {
    Book book = environment.open("A");
    const Voucher_add_result added = book.add_daybook_voucher(twelve, source);
    (void)added;
    ASSERT_EQ(book.daybook_vouchers().voucher_list().size(), 1u);
    Daybook_voucher_record record = *book.daybook_vouchers().voucher_list().begin();
    // The given name is a Windows path ending in .jpg. The record keeps only its base name and the
    // extension of the stored file, which gives "faktura.pdf".
    record = book.change_daybook_voucher_original_filename(record, "C:\\Bilag\\faktura.jpg");
    EXPECT_EQ(record.original_filename, "faktura.pdf");
    record = book.change_daybook_voucher_transaction_number(record, thirteen);
    EXPECT_EQ(record.transaction_number, thirteen);
  }
  {
    Book book = environment.open("A");
    ASSERT_EQ(book.daybook_vouchers().voucher_list().size(), 1u);
    const Daybook_voucher_record record = *book.daybook_vouchers().voucher_list().begin();
    EXPECT_EQ(record.original_filename, "faktura.pdf");
    EXPECT_EQ(record.transaction_number, thirteen);
    // The stored file lives under kladdebilag in the book folder, and removing the record removes
    // it.
    EXPECT_TRUE(fs::exists(book.folder() / "kladdebilag" / record.stored_filename));
    book.remove_daybook_voucher(record);
    EXPECT_FALSE(fs::exists(book.folder() / "kladdebilag" / record.stored_filename));
  }
  // The removal is stored too: a fresh open finds no vouchers.
  EXPECT_TRUE(environment.open("A").daybook_vouchers().voucher_list().empty());
}

TEST(book_daybook_test, voucher_file_names_are_checked_only_for_numbered_entries) {
  const std::string header = "\"bilagsnummer\";\"sekvens\";\"oprindeligt filnavn\";\"lagringsfilnavm\"\n";
  // 72 bytes, one more than the limit the cases test; substr(1) gives the 71-byte name.
  const std::string long_name(72, 'a');
  struct Case {
    const char* what;
    std::string row;       // one line of the daybook voucher list, file "s.pdf"
    std::string expected;  // "" when accepted
  };
  const Case cases[] = {
      // A name that fits passes, also when written on Windows.
      {"short", "\"12\";\"1\";\"C:\\\\Bilag\\\\faktura.pdf\";\"s.pdf\"", ""},
      // At the limit: 71 bytes.
      {"71 bytes", "\"12\";\"1\";\"" + long_name.substr(1) + "\";\"s.pdf\"", ""},
      // One byte more cannot be decorated within the backup's name limit.
      {"72 bytes", "\"12\";\"1\";\"" + long_name + "\";\"s.pdf\"",
       "Bilagsfilen \"" + long_name + "\"\nhar et navn, der er lidt vel langt - brug venligst et kortere navn"},
      // Without a number the file is not posted, so its name is not checked yet.
      {"unset number", ";\"1\";\"" + long_name + "\";\"s.pdf\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes a one-line voucher list and a stored file "s.pdf" in a folder of its own.
    testing::Voucher_book_folder folder("kladdebilag.csv", "kladdebilag", header);
    folder.write_list(c.row + "\n", {"s.pdf"});
    const Daybook_vouchers vouchers(folder.list(), folder.folder(), 4);
    ASSERT_EQ(vouchers.voucher_list().size(), 1u);
    // An empty expected means the check must not throw; any other value is the exact message.
    if (c.expected.empty())
      EXPECT_NO_THROW(Book::check_voucher_file_names(vouchers));
    else
      expect_runtime_error([&] { Book::check_voucher_file_names(vouchers); }, c.expected);
  }
}

// A transfer killed while it wrote leaves temporary files in the user's folder; the next
// transfer there removes them, and only them.
TEST(book_daybook_test, a_transfer_tidies_what_killed_transfers_left_in_the_folder) {
  // The Abandoned_temporaries helper puts leftover temporary files next to the target before the
  // transfer. Afterwards, the names other than the target and its checksum must be exactly the
  // ones the helper reports as kept.
  Book_environment environment;
  environment.new_book("A");
  const fs::path target = environment.data / "ud" / "efterposteringer.csv";
  fs::create_directories(target.parent_path());
  const testing::Abandoned_temporaries leftovers(target.parent_path(), "efterposteringer.csv");
  Book book = environment.open("A");
  book.append_post_close_daybook_entries({line("1", "Efter")});
  book.transfer_post_close_daybook_entries(target);
  EXPECT_EQ(leftovers.names_besides({"efterposteringer.csv", "efterposteringer.csv.checksum"}), leftovers.kept());
}

}  // namespace
}  // namespace valnor
