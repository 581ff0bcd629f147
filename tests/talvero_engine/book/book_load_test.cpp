/*
 * Tests how a book folder is read back into a Book. Each case builds a folder with
 * Book_environment, then damages or rewrites stored master data or a data file through the support
 * helpers, and opens it again. It then expects either a loaded book or a runtime_error with exact
 * text. The cases show the order the load keeps: the file version is judged first, then the rest
 * of the master data, then the chart and the other checksummed files, and last the journal's
 * balance. The final case opens a fixture folder written earlier and compares every balance, and
 * the journal written back, with recorded values.
 */
#include "talvero_engine/book/book.h"

#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/data_folder_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;
using testing::expect_error;
using testing::folder_contents;
using testing::journal_with_one_sale;
using testing::read_file;
using testing::rewrite_book_file;
using testing::set_stored_metadata;
using testing::write_file;

// Error texts put paths in double quotes around path.string(), so expected messages are built the
// same way: a path folder/kontoplan.csv becomes "folder/kontoplan.csv".
std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

TEST(book_load_test, a_folder_of_a_newer_format_is_refused_before_any_other_file_is_opened) {
  Book_environment environment;
  environment.new_book("Ny");
  set_stored_metadata(environment.folder(), "Filversion", "5");
  // The stored program version text reappears verbatim inside the error, which is how the test
  // sees that it is quoted back to the user.
  set_stored_metadata(environment.folder(), "Talvero-version", "9.9 t3");
  // Everything except the master data and its checksum is deleted. If the load opened any other
  // file before judging the version, the error would be about that file instead of this message.
  for (const auto& entry : std::filesystem::directory_iterator(environment.folder()))
    if (entry.path().filename() != "stamdata.csv" && entry.path().filename() != "stamdata.csv.checksum")
      std::filesystem::remove_all(entry.path());
  expect_error<std::runtime_error>([&] { environment.open("Ny"); },
                                   "Regnskabet er oprettet med en nyere version (9.9 t3) af Talvero end denne\n"
                                   "og kan ikke indlæses med denne version af Talvero\n");
}

TEST(book_load_test, a_folder_without_file_version_is_read_as_the_oldest_format) {
  Book_environment environment;
  environment.new_book("Gammel", Book_content{});
  // An empty Filversion must be read as version 1, which the assertion on file_version checks.
  set_stored_metadata(environment.folder(), "Filversion", "");
  // Write protection keeps the open from writing the newer format's files, so the damaged files
  // written next stay as they are and only prove they are ignored.
  set_stored_metadata(environment.folder(), "Skrivebeskyttet", "ja");
  // Files of the newer format are not the old book's: damaged ones are not even opened.
  for (const char* name : {"kunder.csv", "varer.csv", "fakturaer.csv"})
    write_file(environment.folder() / name, "beskadiget");
  const Book book = environment.open("Gammel");
  EXPECT_EQ(book.metadata().file_version(), 1);
  EXPECT_TRUE(book.customers().all_customers().empty());
  EXPECT_TRUE(book.products().empty());
  EXPECT_TRUE(book.invoices().empty());
}

TEST(book_load_test, master_data_that_make_no_book_are_refused_with_their_reason) {
  struct Case {
    const char* key;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"Startdato", "", "Regnskabets start- eller slutdato er ugyldig"},           // no date
      {"Slutdato", "", "Regnskabets start- eller slutdato er ugyldig"},            // no date
      {"Startdato", "den første", "Datoen er ikke valid"},                           // not a date
      {"Senest opdateret", "i går", "Datoen er ikke valid"},                         // not a time stamp
      {"Næste fakturanummer", "", "Værdi for næste fakturanummer er ugyldig"},     // with debtor accounts
      {"Næste fakturanummer", "F0", "Værdi for næste fakturanummer er ugyldig"},   // out of range
      {"Regnskabsnavn", "", "Regnskabets navn er tomt"},                           // would be no book
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Book_environment environment;
    environment.new_book("A");
    // Debtor accounting is switched on and given the valid next invoice number F1, so only the key
    // under test is wrong; the invoice-number cases need debtor accounting in use.
    set_stored_metadata(environment.folder(), "Debitorregnskab i brug", "ja");
    set_stored_metadata(environment.folder(), "Næste fakturanummer", "F1");
    set_stored_metadata(environment.folder(), c.key, c.value);
    // The master data are judged before the chart is read.
    write_file(environment.folder() / "kontoplan.csv", "beskadiget");
    expect_error<std::runtime_error>(
        [&] {
          Book(environment.user_files.open_book("A"), &environment.user_files, &environment.backup_settings,
               &environment.temporary_settings);
        },
        c.message);
  }
}

// Only the exact lowercase ja sets a flag. Each of the three flags gets a different
// capitalisation, so a comparison that ignored case would flip at least one expectation.
TEST(book_load_test, only_ja_counts_as_yes) {
  Book_environment environment;
  environment.new_book("A");
  set_stored_metadata(environment.folder(), "Afsluttet", "Ja");
  set_stored_metadata(environment.folder(), "Skrivebeskyttet", "JA");
  set_stored_metadata(environment.folder(), "Debitorregnskab i brug", "jA");
  const Book book = environment.open("A");
  EXPECT_FALSE(book.closed());
  EXPECT_FALSE(book.read_only());
  EXPECT_FALSE(book.debtor_accounting_is_used());
}

TEST(book_load_test, debtor_accounting_needs_the_debtor_shortcut_in_the_chart) {
  Book_environment environment;
  Book_content content;
  content.debtor_settings = Debtor_settings{true, Account_number(5220), Invoice_number(1)};
  environment.new_book("A", content);
  const std::filesystem::path chart = environment.folder() / "kontoplan.csv";
  std::string text = read_file(chart);
  // Six characters are replaced, the quoted "&deb" with its quotes, so the debtor account loses
  // its shortcut while the rest of the chart still parses.
  text.replace(text.find("\"&deb\""), 6, "\"deb\"");
  // rewrite_book_file, unlike the plain write_file used for the checksum cases, leaves a file the
  // checksum accepts, so the failure comes from the missing shortcut.
  rewrite_book_file(chart, text);
  expect_error<std::runtime_error>([&] { environment.open("A"); },
                                   "Fejl ved læsning af fil med kontoplan, " + quoted(chart) +
                                       ":\nKonsistenscheck fejlede: debitorkonto med genvej &deb ikke fundet");
}

TEST(book_load_test, a_file_changed_behind_its_checksum_is_refused_with_its_role) {
  struct Case {
    const char* file;
    const char* role;
  };
  const Case cases[] = {
      {"kontoplan.csv", "kontoplan"},
      {"kunder.csv", "kunderegister"},
      {"varer.csv", "vareregister"},
      {"fakturaer.csv", "fakturaer"},
      {"posteringer.csv", "posteringer"},
      {"bogførte_kladdeposter.csv", "bogførte kassekladdeposter"},
      {"momskoder.csv", "momskoder"},
      {"firma.csv", "firmadata"},
      {"kassekladde.csv", "kassekladde"},
      {"efterposteringer.csv", "efterposteringer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Book_environment environment;
    environment.new_book("A");
    const std::filesystem::path path = environment.folder() / c.file;
    // Content that would read well enough, but not the content the checksum vouches for.
    write_file(path, read_file(path) + "\n");
    expect_error<std::runtime_error>([&] { environment.open("A"); },
                                     std::string("Fejl ved læsning af fil med ") + c.role + ", " + quoted(path) +
                                         ":\nKonsistenscheck fejlede for filen " + quoted(path));
  }
}

TEST(book_load_test, company_data_and_post_close_entries_may_be_missing_but_vat_codes_may_not) {
  Book_environment environment;
  environment.new_book("A");
  testing::remove_book_files(environment.folder(), {"firma.csv", "efterposteringer.csv"});
  {
    const Book book = environment.open("A");
    EXPECT_TRUE(book.company_information().entries().empty());
    EXPECT_TRUE(book.post_close_entries().empty());
  }
  // Once momskoder.csv is also gone, the open must fail, unlike the two optional files removed
  // above.
  testing::remove_book_files(environment.folder(), {"momskoder.csv"});
  const std::filesystem::path path = environment.folder() / "momskoder.csv";
  try {
    environment.open("A");
    ADD_FAILURE() << "opened";
  } catch (const std::runtime_error& error) {
    // Only the prefix is compared, via rfind at position 0, because the text after the colon is
    // whatever reports the missing file.
    EXPECT_EQ(std::string(error.what()).rfind("Fejl ved læsning af fil med momskoder, " + quoted(path) + ":\n", 0), 0u)
        << error.what();
  }
}

TEST(book_load_test, a_journal_whose_accounts_do_not_add_up_to_nothing_is_refused) {
  Book_environment environment;
  environment.new_book("A");
  // Balanced within its date, but without debtor accounting the invoice is on no account.
  std::string journal = journal_with_one_sale("1.000,00", "-1.000,00");
  // rfind picks the last quoted 1100 in the journal and the six replaced characters are that
  // number with its quotes, so one posting now names invoice F7 instead of an account.
  journal.replace(journal.rfind("\"1100\""), 6, "\"F7\"");
  rewrite_book_file(environment.folder() / "posteringer.csv", journal);
  expect_error<std::runtime_error>([&] { environment.open("A"); },
                                   "Konsistenscheck fejlede - regnskabet balancerer ikke!");
}

TEST(book_load_test, the_journals_balances_are_the_books) {
  Book_environment environment;
  environment.new_book("A");
  // journal_with_one_sale puts its first amount on 5310 and its second on 1100; the Danish texts
  // 1.000,00 and -1.000,00 read as 1000 and -1000, and the two sum to zero.
  rewrite_book_file(environment.folder() / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
  const Book book = environment.open("A");
  EXPECT_EQ(book.get_balance(Account_number(5310)), Money(1000));
  EXPECT_EQ(book.get_balance(Account_number(1100)), Money(-1000));
}

// A data folder written by an earlier version of the program: expenses with VAT, a sale,
// invoices, a credit note and their settlement, comments outside the period, quotes and
// semicolons in texts; and "saldi.txt", every balance as that version computed it.
TEST(book_load_test, a_book_written_by_an_earlier_version_opens_unchanged_with_the_same_balances) {
  const testing::Temporary_folder data;
  const std::filesystem::path fixture = std::filesystem::path(VALNOR_TEST_DATA_DIR) / "written_before";
  // The fixture is copied into a temporary folder so the open and the checks below run on a copy.
  std::filesystem::copy(fixture, data.path(), std::filesystem::copy_options::recursive);
  // The repository keeps no empty folders.
  std::filesystem::create_directories(data / "1" / "bilag");
  std::filesystem::create_directories(data / "1" / "kladdebilag");
  // The snapshot taken before opening is compared at the end to show that opening and reading the
  // book wrote no file.
  const auto files = folder_contents(data / "1");
  {
    Talvero_user_files user_files(data.path());
    Backup_settings backup_settings;
    Temporary_settings temporary_settings;
    const Book book(&user_files, &backup_settings, &temporary_settings, std::string("Bog fra før"));

    std::istringstream balances(read_file(data / "saldi.txt"));
    int checked = 0;
    // Each line holds number;balance, and for accounts also the movement and the balance of
    // February 2024; invoice numbers carry only the balance.
    for (std::string line; std::getline(balances, line); ++checked) {
      SCOPED_TRACE(line);
      std::istringstream fields(line);
      std::string number, balance, movement, balance_in_february;
      std::getline(fields, number, ';');
      std::getline(fields, balance, ';');
      const Account_or_invoice_number account(number);
      EXPECT_EQ(book.get_balance(account).to_signed_text(), balance);
      // Invoices have no period figures in the file, so the remaining fields are read only for
      // accounts.
      if (account.is_invoice()) continue;
      std::getline(fields, movement, ';');
      std::getline(fields, balance_in_february, ';');
      Money period_movement;
      Money period_balance;
      // The period ends on 29 February because 2024 is a leap year.
      book.journal().movement_and_balance(book.book_accounts(), account, Simple_date(2024, 2, 1),
                                          Simple_date(2024, 2, 29), period_movement, period_balance);
      EXPECT_EQ(period_movement.to_signed_text(), movement);
      EXPECT_EQ(period_balance.to_signed_text(), balance_in_february);
    }
    // Every account of the chart and the four invoices.
    EXPECT_EQ(checked, static_cast<int>(book.chart_of_accounts().account_descriptions().size()) + 4);
    std::ostringstream written;
    book.journal().write(written);
    // Writing the loaded journal must give the stored file byte for byte, so loading and saving
    // the journal change nothing.
    EXPECT_EQ(written.str(), read_file(data / "1" / "posteringer.csv"));
  }
  EXPECT_EQ(folder_contents(data / "1"), files);
}

}  // namespace
}  // namespace valnor
