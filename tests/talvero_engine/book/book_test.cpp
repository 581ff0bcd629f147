/*
 * Tests Book end to end through the Book_environment fixture. A new book writes every data file
 * with a fingerprint and reads back as it was made. A bad name, period or set of debtor settings
 * is refused before any folder or index entry exists. Opening checks the master data against the
 * indexed name, and rewrites an older format unless the book is protected. Further cases cover the
 * folder lock one Book holds and how construction from an owned handle and move assignment pass it
 * on, restoring a backup copy with fresh identity fields, and the precondition exits of a Book
 * that is not valid.
 */
#include "talvero_engine/book/book.h"

#include "core/fingerprint_protected_file.h"
#include "core/sentinel.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/data_folder_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;
using testing::expect_error;
using testing::folder_contents;
using testing::Lock_held_elsewhere;
using testing::lock_failed_text;
using testing::period_end;
using testing::period_start;
using testing::read_file;
using testing::remove_book_files;
using testing::set_stored_metadata;
using testing::stored_metadata;
using testing::Temporary_folder;
using testing::write_file;

// The data files a new book must write, each of which must carry a valid fingerprint.
const std::vector<std::string> data_files = {
    "firma.csv",   "momskoder.csv", "kontoplan.csv",  "efterposteringer.csv",      "stamdata.csv",
    "kladdebilag.csv", "varer.csv", "bilag.csv", "fakturaer.csv", "bogførte_kladdeposter.csv",
    "kunder.csv",  "posteringer.csv", "kassekladde.csv"};

// A book with something in every record, debtor accounting included.
Book_content full_content() {
  Book_content content;
  content.daybook = {Daybook_entry{"1", "5/3 2024", "Salg", "5310", "", "1000", "", "1100"}};
  Customer customer;
  customer.internal_uuid = "c0ffee00-0000-4000-8000-000000000001";
  customer.genvej = "kbh";
  customer.navn = "Købmand Hansen";
  content.customers.add_or_update(customer, false);
  Product product;
  product.uuid = "beef0000-0000-4000-8000-000000000002";
  product.genvej = "timer";
  product.tekst = "Konsulenttimer";
  product.enhedspris = Money(650);
  product.enhed = "time";
  product.konto = Account_number(1100);
  product.momskode = "S25";
  content.products = {product};
  // The invoice refers to its customer by the customer's internal uuid.
  content.invoices.add(Invoice{customer.internal_uuid, Invoice_number(7), Simple_date(2024, 2, 1),
                               Simple_date(2024, 2, 15), Money(1250)});
  // Debtor accounting is on, with control account 5220 and next invoice number 8, which the
  // reopened book shows as F8.
  content.debtor_settings = Debtor_settings{true, Account_number(5220), Invoice_number(8)};
  content.company_information.set("navn", "Hansens Rådgivning");
  return content;
}

// Checking is_directory first gives false for a missing path or a plain file, and keeps the
// throwing is_empty from being called on a path that does not exist.
bool is_empty_folder(const std::filesystem::path& folder) {
  return std::filesystem::is_directory(folder) && std::filesystem::is_empty(folder);
}

TEST(book_test, a_new_book_writes_every_file_and_reads_back_as_it_was_made) {
  Book_environment environment;
  const Book_content content = full_content();
  std::map<std::string, std::string> written;
  {
    // The space before the name and the tab after it are trimmed, as the name() check shows.
    Book book = environment.new_book(" Hansen 2024\t", content);
    EXPECT_TRUE(book.is_valid());
    EXPECT_EQ(book.name(), "Hansen 2024");
    // A freshly made book counts as changed, while the reopened one below does not.
    EXPECT_TRUE(book.changed());
    ASSERT_EQ(book.journal().entry_count(), 1u);
    // Creation is recorded as one comment entry that carries no valid transaction.
    EXPECT_EQ(book.journal().entries()[0].text, "Regnskab oprettet");
    EXPECT_TRUE(book.journal().entries()[0].is_comment());
    EXPECT_FALSE(book.journal().entries()[0].transaction.is_valid());
    EXPECT_EQ(environment.user_files.get_book_names(), std::vector<std::string>{"Hansen 2024"});
    for (const std::string& name : data_files) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(validate_fingerprint(false, book.folder() / name));
    }
    // Both voucher folders exist but start out empty.
    EXPECT_TRUE(is_empty_folder(book.folder() / "bilag"));
    EXPECT_TRUE(is_empty_folder(book.folder() / "kladdebilag"));
    // Even with no rows, the file holds its header of quoted, semicolon-separated column names.
    EXPECT_EQ(read_file(book.folder() / "efterposteringer.csv"),
              "\"bilag\";\"dato\";\"tekst\";\"konto\";\"moms\";\"til (debet)\";\"fra (kredit)\";\"modkonto\";"
              "\"identitet\"\n");
    // New books are written at format version 4; the format test further down treats 3 as older.
    EXPECT_EQ(stored_metadata(book.folder(), "Filversion"), "4");
    // The snapshot is taken inside the scope, so the first Book is destroyed and its lock released
    // before the reopen.
    written = folder_contents(book.folder());
  }

  Book book = environment.open("Hansen 2024");
  EXPECT_EQ(book.start_date(), period_start);
  EXPECT_EQ(book.end_date(), period_end);
  EXPECT_FALSE(book.closed());
  EXPECT_FALSE(book.read_only());
  EXPECT_FALSE(book.changed());
  EXPECT_TRUE(book.debtor_accounting_is_used());
  EXPECT_EQ(book.get_debtor_account_number(), Account_number(5220));
  EXPECT_EQ(book.get_next_invoice_number().to_text(), "F8");
  EXPECT_EQ(book.daybook(), content.daybook);
  EXPECT_EQ(book.customers().customer_name("c0ffee00-0000-4000-8000-000000000001"), "Købmand Hansen");
  EXPECT_EQ(book.products(), content.products);
  EXPECT_EQ(book.products()[0].uuid, content.products[0].uuid);
  EXPECT_EQ(book.invoices(), content.invoices);
  EXPECT_EQ(book.company_information().entries(), content.company_information.entries());
  EXPECT_EQ(book.vat_codes().all_specs(), content.vat_codes.all_specs());
  // Only the number of chart accounts is compared, not the accounts themselves.
  EXPECT_EQ(book.chart_of_accounts().account_descriptions().size(), content.chart.account_descriptions().size());
  // last_update comes from the 'Senest opdateret' value stored in the master data.
  EXPECT_EQ(book.last_update(), Date_time(stored_metadata(book.folder(), "Senest opdateret")));

  // Everything read writes back byte for byte; only the master data count the save.
  const std::string generation = stored_metadata(book.folder(), "generation");
  book.save_all();
  std::map<std::string, std::string> rewritten = folder_contents(book.folder());
  // save_all moves the generation on even though no content changed.
  EXPECT_NE(stored_metadata(book.folder(), "generation"), generation);
  // The master data and their checksum file hold the new generation, so both are left out of the
  // comparison on each side.
  written.erase("stamdata.csv");
  written.erase("stamdata.csv.checksum");
  rewritten.erase("stamdata.csv");
  rewritten.erase("stamdata.csv.checksum");
  EXPECT_EQ(rewritten, written);
}

TEST(book_test, a_new_book_with_a_bad_name_or_period_is_refused_before_any_folder_is_made) {
  struct Case {
    const char* name;
    Simple_date start;
    Simple_date end;
    const char* message;
  };
  // The second name holds only whitespace and control characters, which are removed before the
  // emptiness check. A period whose end equals or precedes its start is refused.
  const Case cases[] = {
      {"", period_start, period_end, "Regnskabets navn er tomt"},                // nothing
      {" \t\x01\x7f ", period_start, period_end, "Regnskabets navn er tomt"},    // cleaned away
      {"A", Simple_date(), period_end, "Regnskabets start- eller slutdato er ugyldig"},  // no start
      {"A", period_start, Simple_date(), "Regnskabets start- eller slutdato er ugyldig"},  // no end
      {"A", period_start, period_start, "Slutdato for regnskabet skal være senere end startdato"},  // one day
      {"A", period_end, period_start, "Slutdato for regnskabet skal være senere end startdato"},  // reversed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh environment, so nothing left by one case can affect the next.
    Book_environment environment;
    expect_error<std::runtime_error>([&] { environment.new_book(c.name, {}, c.start, c.end); }, c.message);
    EXPECT_TRUE(environment.user_files.get_book_names().empty());
    // The book folder is absent, so validation ran before anything was written.
    EXPECT_FALSE(std::filesystem::exists(environment.folder()));
  }
}

TEST(book_test, a_new_book_with_debtor_settings_it_could_not_be_opened_with_again_is_refused) {
  struct Case {
    const char* what;
    Debtor_settings settings;
    const char* chart_shortcut;  // what the chart's account 5220 is marked with
    const char* message;
  };
  // In turn, the cases break the next invoice number, the marking of the control account (deb
  // instead of &deb), and the match between the settings' account and the marked one.
  const Case cases[] = {
      {"no next invoice number", {true, Account_number(5220), Invoice_number()}, "&deb",
       "Værdi for næste fakturanummer er ugyldig"},
      {"no account marked", {true, Account_number(5220), Invoice_number(1)}, "deb",
       "Konsistenscheck fejlede: debitorkonto med genvej &deb ikke fundet"},
      {"another account", {true, Account_number(5310), Invoice_number(1)}, "&deb", "Ugyldig debitorkonto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book_content content;
    content.debtor_settings = c.settings;
    // Account 5220 is rebuilt with the case's shortcut, keeping its number, name, type and ERST
    // account number while the other arguments get empty or default values.
    Account_description debtors = content.chart.find_account(Account_number(5220));
    content.chart.update_account(Account_description(debtors.number(), debtors.name(), debtors.type(),
                                                     c.chart_shortcut, "", Account_number(), false,
                                                     debtors.erst_account_number()));
    expect_error<std::runtime_error>([&] { environment.new_book("A", content); }, c.message);
    // Each refusal comes before the book folder is created.
    EXPECT_FALSE(std::filesystem::exists(environment.folder()));
  }
}

TEST(book_test, only_the_control_account_of_debtor_accounting_in_use_is_the_debtor_account) {
  Book_environment environment;
  const Book used = environment.new_book("Med", full_content());
  EXPECT_TRUE(used.is_debtor_account(Account_number(5220)));
  // The same value given as an invoice number is not the debtor account, so the kind of number
  // matters as well as its value.
  EXPECT_FALSE(used.is_debtor_account(Invoice_number(5220)));
  EXPECT_FALSE(used.is_debtor_account(Account_number()));
  EXPECT_FALSE(used.is_debtor_account(Account_number(5310)));
  Book_content content;
  // With debtor accounting switched off, even the configured control account 5220 is not the
  // debtor account.
  content.debtor_settings = Debtor_settings{false, Account_number(5220), Invoice_number()};
  const Book unused = environment.new_book("Uden", content);
  EXPECT_FALSE(unused.is_debtor_account(Account_number(5220)));
}

TEST(book_test, a_new_book_that_cannot_be_saved_leaves_no_folder_and_no_index_entry) {
  Book_environment environment;
  Book_content content;
  // A line break cannot be stored in a daybook field, so the daybook's save fails.
  content.daybook = {Daybook_entry{"1", "", "to\nlinjer", "", "", "", "", ""}};
  // The failed save must take back both the folder and the index entry.
  EXPECT_THROW(environment.new_book("A", content), std::runtime_error);
  EXPECT_TRUE(environment.user_files.get_book_names().empty());
  EXPECT_FALSE(std::filesystem::exists(environment.folder()));
  // The same name can be used again, so nothing left by the failed attempt blocks it.
  EXPECT_NO_THROW(environment.new_book("A"));
}

TEST(book_test, a_name_that_differs_from_the_master_data_is_refused_and_the_folder_left_alone) {
  Book_environment environment;
  environment.new_book("Butik");
  // The stored name is altered directly in the master data, so it no longer matches the name in
  // the index.
  set_stored_metadata(environment.folder(), "Regnskabsnavn", "Butik 2");
  // This snapshot proves that the refused open writes nothing.
  const auto before = folder_contents(environment.folder());
  expect_error<std::runtime_error>([&] { environment.open("Butik"); },
                                   "Intern fejl ved åbning af eksisterende regnskab \"Butik\"\n"
                                   "I regnskabets stamdata er navnet \"Butik 2\"\n"
                                   "Prøv at genskabe regnskabet fra seneste back-up");
  EXPECT_EQ(folder_contents(environment.folder()), before);
  // The book stays listed in the index after the refused open.
  EXPECT_TRUE(environment.user_files.book_exists("Butik"));
}

TEST(book_test, an_older_format_is_rewritten_when_writable_and_left_untouched_when_protected) {
  for (const bool protect : {false, true}) {
    SCOPED_TRACE(protect);
    Book_environment environment;
    environment.new_book("Gammel");
    // The book is marked as format 3, and its customer, product and invoice files are removed, so
    // the open has those to write.
    set_stored_metadata(environment.folder(), "Filversion", "3");
    if (protect) set_stored_metadata(environment.folder(), "Skrivebeskyttet", "ja");
    remove_book_files(environment.folder(), {"kunder.csv", "varer.csv", "fakturaer.csv"});
    const auto before = folder_contents(environment.folder());

    const Book book = environment.open("Gammel");
    EXPECT_EQ(book.read_only(), protect);
    // A protected book is opened as it is: no file changes and no changed mark.
    if (protect) {
      EXPECT_EQ(folder_contents(environment.folder()), before);
      EXPECT_FALSE(book.changed());
    } else {
      // A writable book is raised to version 4, the removed files come back with fingerprints, and
      // the book counts as changed.
      EXPECT_EQ(stored_metadata(environment.folder(), "Filversion"), "4");
      EXPECT_TRUE(validate_fingerprint(false, environment.folder() / "kunder.csv"));
      EXPECT_TRUE(validate_fingerprint(false, environment.folder() / "fakturaer.csv"));
      EXPECT_TRUE(book.changed());
    }
  }
}

TEST(book_test, a_book_held_by_another_process_or_another_book_is_refused_at_once) {
  Book_environment environment;
  environment.new_book("A");
  {
    // The data folder's ~1.lock file is held by a lock outside any Book.
    const Lock_held_elsewhere other(environment.data / "~1.lock");
    ASSERT_TRUE(other.held());
    // The open fails with Sentinel::lock_failed instead of waiting for the lock.
    expect_error<Sentinel::lock_failed>([&] { environment.open("A"); }, lock_failed_text(environment.folder()));
  }
  const Book first = environment.open("A");
  // A second open in the same process is refused as well while first holds the lock.
  expect_error<Sentinel::lock_failed>([&] { environment.open("A"); }, lock_failed_text(environment.folder()));
  // A refused open leaves the book's files in place.
  EXPECT_TRUE(std::filesystem::exists(environment.folder() / "stamdata.csv"));
}

TEST(book_test, the_owned_book_constructor_takes_the_owners_lock_over) {
  Book_environment environment;
  environment.new_book("A");
  // The Book is built from the handle user_files.open_book returns and keeps that handle's lock,
  // so a further open is refused.
  const Book book(environment.user_files.open_book("A"), &environment.user_files, &environment.backup_settings,
                  &environment.temporary_settings);
  EXPECT_EQ(book.name(), "A");
  expect_error<Sentinel::lock_failed>([&] { environment.open("A"); }, lock_failed_text(environment.folder()));
}

TEST(book_test, a_move_leaves_the_source_invalid_and_holding_the_targets_former_lock) {
  Book_environment environment;
  environment.new_book("A");
  environment.new_book("B");
  Book slot = environment.open("A");
  {
    Book other = environment.open("B");
    // After the move assignment, slot refers to B and the source Book is no longer valid.
    slot = std::move(other);
    EXPECT_FALSE(other.is_valid());
    EXPECT_EQ(slot.name(), "B");
    EXPECT_EQ(slot.folder(), environment.folder(2));
    // Until the source goes, A stays locked by it; B is held by the slot.
    expect_error<Sentinel::lock_failed>([&] { environment.open("A"); }, lock_failed_text(environment.folder(1)));
    expect_error<Sentinel::lock_failed>([&] { environment.open("B"); }, lock_failed_text(environment.folder(2)));
  }
  // Destroying the source at the end of the scope releases A's lock, so A opens again.
  EXPECT_NO_THROW(environment.open("A"));
  // The move removes neither book from the index nor any book's files.
  EXPECT_EQ(environment.user_files.get_book_names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(std::filesystem::exists(environment.folder(1) / "stamdata.csv"));
}

// The source of a restore: a book of another data folder, as a backup brings it back.
std::filesystem::path copy_of_book(Book_environment& source_environment, const Temporary_folder& backup,
                                   bool protect) {
  {
    // Scoping the book closes it and releases its lock before its folder is copied.
    Book book = source_environment.new_book("Kopi", full_content());
    if (protect) book.set_read_only(true);
  }
  // The book folder and its subfolders are copied into the backup folder, which then serves as the
  // restore source.
  std::filesystem::copy(source_environment.folder(), backup.path(), std::filesystem::copy_options::recursive);
  return backup.path();
}

TEST(book_test, a_restored_book_is_a_copy_with_an_identity_of_its_own) {
  Book_environment source_environment;
  Temporary_folder backup;
  const std::filesystem::path source = copy_of_book(source_environment, backup, false);
  Book_environment environment;

  const Book book = environment.restore(source);
  EXPECT_EQ(book.name(), "Kopi");
  EXPECT_EQ(environment.user_files.get_book_names(), std::vector<std::string>{"Kopi"});
  // The restore is recorded as the journal's last entry.
  EXPECT_EQ(book.journal().entries().back().text, "Indlæst fra sikkerhedskopi");
  // Both identity fields differ from the source and a restore value is stored, while the customer
  // file stays byte for byte the same.
  EXPECT_NE(stored_metadata(book.folder(), "uuid2"), stored_metadata(source, "uuid2"));
  EXPECT_NE(stored_metadata(book.folder(), "Id"), stored_metadata(source, "Id"));
  EXPECT_NE(stored_metadata(book.folder(), "Gendannet"), "");
  EXPECT_EQ(read_file(book.folder() / "kunder.csv"), read_file(source / "kunder.csv"));
  EXPECT_EQ(book.invoices(), full_content().invoices);
}

TEST(book_test, a_restored_protected_book_gets_a_new_identity_and_nothing_else) {
  Book_environment source_environment;
  Temporary_folder backup;
  const std::filesystem::path source = copy_of_book(source_environment, backup, true);
  Book_environment environment;

  const Book book = environment.restore(source);
  // Protection survives the restore, and the last journal entry is the protection comment rather
  // than a restore comment.
  EXPECT_TRUE(book.read_only());
  EXPECT_EQ(book.journal().entries().back().text, "Skrivebeskyttet");
  EXPECT_NE(stored_metadata(book.folder(), "uuid2"), stored_metadata(source, "uuid2"));
  EXPECT_NE(stored_metadata(book.folder(), "Gendannet"), "");
  // The last-update time is carried over unchanged.
  EXPECT_EQ(stored_metadata(book.folder(), "Senest opdateret"), stored_metadata(source, "Senest opdateret"));
  auto restored = folder_contents(book.folder());
  auto original = folder_contents(source);
  // Only the master data and their checksum may differ, since they hold the new identity.
  for (auto* contents : {&restored, &original}) {
    contents->erase("stamdata.csv");
    contents->erase("stamdata.csv.checksum");
  }
  EXPECT_EQ(restored, original);
}

TEST(book_test, a_restore_is_refused_before_any_folder_is_made_when_the_backup_is_unsound) {
  struct Case {
    const char* what;
    void (*spoil)(const std::filesystem::path& source);
    const char* message_start;
  };
  // Each case spoils the copy in one way and gives the start of the expected message. The first
  // appends a row to the master data after their checksum was made, so the checksum no longer
  // matches.
  const Case cases[] = {
      {"master data changed behind the checksum",
       [](const std::filesystem::path& source) {
         write_file(source / "stamdata.csv", read_file(source / "stamdata.csv") + "\"x\";\"y\"\n");
       },
       "Fejl ved læsning af metadata fil"},
      {"a symbolic link among the voucher files",
       [](const std::filesystem::path& source) {
         // A link inside a voucher folder that points outside the backup.
         std::filesystem::create_symlink("/etc/passwd", source / "bilag" / "bilag 0001-1 x.pdf");
       },
       "Sikkerhedskopien indeholder en symbolsk henvisning"},
      {"a symbolic link in place of a book file",
       [](const std::filesystem::path& source) {
         // The book file itself becomes a link to a renamed file inside the same folder, so even a
         // link pointing within the backup is refused.
         std::filesystem::rename(source / "firma.csv", source / "firma.txt");
         std::filesystem::create_symlink(source / "firma.txt", source / "firma.csv");
       },
       "Sikkerhedskopien indeholder en symbolsk henvisning"},
      {"a pipe",
       [](const std::filesystem::path& source) {
         // A named pipe is neither a regular file nor a folder; only the message's common
         // beginning is checked for it.
         ASSERT_EQ(::mkfifo((source / "kladdebilag" / "p").c_str(), 0600), 0);
       },
       "Sikkerhedskopien indeholder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment source_environment;
    Temporary_folder backup;
    const std::filesystem::path source = copy_of_book(source_environment, backup, false);
    c.spoil(source);
    Book_environment environment;
    try {
      environment.restore(source);
      // Reaching this line means the spoiled copy was restored, which fails the case.
      ADD_FAILURE() << "restored";
    } catch (const std::runtime_error& error) {
      // rfind at position 0 succeeds only when the message begins with message_start.
      EXPECT_EQ(std::string(error.what()).rfind(c.message_start, 0), 0u) << error.what();
    }
    // Neither an index entry nor a book folder may be left after a refused restore.
    EXPECT_TRUE(environment.user_files.get_book_names().empty());
    EXPECT_FALSE(std::filesystem::exists(environment.folder()));
  }
}

TEST(book_death_test, operations_on_a_book_that_is_not_valid_end_the_program) {
  // A default-constructed Book refers to no book.
  Book book;
  EXPECT_FALSE(book.is_valid());
  // Each operation checks is_valid() as a precondition and exits with code 1, naming the function
  // in the message; save_all's failure is reported under the name save.
  EXPECT_EXIT(book.set_closed(), ::testing::ExitedWithCode(1),
              "Fejl detekteret i set_closed: indgangsbetingelse ikke opfyldt:.is_valid\\(\\)");
  EXPECT_EXIT(book.save(Chart_of_accounts()), ::testing::ExitedWithCode(1),
              "Fejl detekteret i save: indgangsbetingelse ikke opfyldt:.is_valid\\(\\)");
  EXPECT_EXIT(book.save_all(), ::testing::ExitedWithCode(1),
              "Fejl detekteret i save: indgangsbetingelse ikke opfyldt:.is_valid\\(\\)");
}

}  // namespace
}  // namespace valnor
