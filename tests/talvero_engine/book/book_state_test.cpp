/*
 * Tests the state changes of a Book and what they write to disk: protecting, lifting protection
 * and closing are checked against folder snapshots. Other cases cover the error a change gives
 * when its hidden record file cannot be written, the next year's book name, and finding the result
 * accounts in a chart. folder_contents maps each file name to its bytes, and changed_files reduces
 * two snapshots to the names that differ. Write faults come from Faulty_file_calls installed for a
 * scope with Scoped_file_calls, whose predicate chooses the path that fails.
 */
#include "talvero_engine/book/book.h"

#include "core/fingerprint_protected_file.h"
#include "platform/durable_file.h"
#include "platform/file_calls.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "talvero_engine/account_test_support.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/data_folder_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace valnor {
namespace {

using testing::account;
using testing::Book_content;
using testing::Book_environment;
using testing::expect_error;
using testing::folder_contents;
using testing::remove_book_files;
using testing::set_stored_metadata;
using testing::stored_metadata;

// The files whose bytes differ between two snapshots of a folder, gone or new ones included.
std::set<std::string> changed_files(const std::map<std::string, std::string>& before,
                                    const std::map<std::string, std::string>& after) {
  // The first loop finds files removed or changed; the second adds files that appear only
  // afterwards.
  std::set<std::string> changed;
  for (const auto& [name, bytes] : before)
    if (!after.contains(name) || after.at(name) != bytes) changed.insert(name);
  for (const auto& [name, bytes] : after)
    if (!before.contains(name)) changed.insert(name);
  return changed;
}

// Protecting or lifting protection may touch only these four files: the journal, the master data
// and their checksums.
const std::set<std::string> journal_and_master_data = {"posteringer.csv", "posteringer.csv.checksum",
                                                       "stamdata.csv", "stamdata.csv.checksum"};

TEST(book_state_test, switching_to_the_state_a_book_is_in_writes_nothing) {
  Book_environment environment;
  Book book = environment.new_book("A");
  // The book is put in both states first, so the repeated calls below ask for the state it already
  // has and must add no journal entry.
  book.set_read_only(true);
  book.set_closed();
  const auto before = folder_contents(book.folder());
  const std::size_t entries = book.journal().entry_count();
  book.set_read_only(true);
  book.set_closed();
  EXPECT_EQ(folder_contents(book.folder()), before);
  EXPECT_EQ(book.journal().entry_count(), entries);
}

TEST(book_state_test, protecting_and_lifting_record_one_comment_each_and_write_only_journal_and_master_data) {
  Book_environment environment;
  Book book = environment.new_book("A");
  // uuid2 is kept so lifting protection can be shown to give the book a new one.
  const std::string uuid2 = stored_metadata(book.folder(), "uuid2");
  auto before = folder_contents(book.folder());

  book.set_read_only(true);
  EXPECT_TRUE(book.read_only());
  EXPECT_EQ(stored_metadata(book.folder(), "Skrivebeskyttet"), "ja");
  // A new book has one journal entry, so protecting adds exactly one comment, giving two.
  ASSERT_EQ(book.journal().entry_count(), 2u);
  EXPECT_EQ(book.journal().entries().back().text, "Skrivebeskyttet");
  EXPECT_EQ(changed_files(before, folder_contents(book.folder())), journal_and_master_data);
  expect_error<std::runtime_error>([&] { book.check_not_read_only(); }, "Regnskabet er skrivebeskyttet");
  // While protected, even a journal comment is refused with the same text.
  expect_error<std::runtime_error>([&] { book.add_journal_comment("x", {}); }, "Regnskabet er skrivebeskyttet");

  before = folder_contents(book.folder());
  book.set_read_only(false);
  EXPECT_FALSE(book.read_only());
  ASSERT_EQ(book.journal().entry_count(), 3u);
  EXPECT_EQ(book.journal().entries().back().text, "Skrivebeskyttelse ophævet");
  EXPECT_EQ(changed_files(before, folder_contents(book.folder())), journal_and_master_data);
  EXPECT_EQ(stored_metadata(book.folder(), "Skrivebeskyttet"), "nej");
  // Lifting protection also gives a new uuid2 and sets Gendannet, as marking a restore does.
  EXPECT_NE(stored_metadata(book.folder(), "uuid2"), uuid2);
  EXPECT_NE(stored_metadata(book.folder(), "Gendannet"), "");
  EXPECT_NO_THROW(book.check_not_read_only());
}

TEST(book_state_test, lifting_the_protection_of_a_book_loaded_in_an_older_format_rewrites_it_whole) {
  Book_environment environment;
  environment.new_book("A");
  set_stored_metadata(environment.folder(), "Filversion", "3");
  set_stored_metadata(environment.folder(), "Skrivebeskyttet", "ja");
  remove_book_files(environment.folder(), {"kunder.csv", "varer.csv", "fakturaer.csv"});
  // Opening and lifting happen on one temporary Book; the stored files then show the whole format
  // 4 set was written.
  environment.open("A").set_read_only(false);
  EXPECT_EQ(stored_metadata(environment.folder(), "Filversion"), "4");
  for (const char* name : {"kunder.csv", "varer.csv", "fakturaer.csv"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(validate_fingerprint(false, environment.folder() / name));
  }
  EXPECT_FALSE(environment.open("A").read_only());
}

TEST(book_state_test, closing_is_stored_and_refuses_a_change_of_period) {
  Book_environment environment;
  {
    Book book = environment.new_book("A");
    EXPECT_NO_THROW(book.check_not_closed());
    book.set_closed();
    EXPECT_TRUE(book.closed());
    expect_error<std::runtime_error>([&] { book.check_not_closed(); }, "Regnskabet er afsluttet");
  }
  // The flag is checked after the book has gone out of scope, so it must come from the file.
  EXPECT_EQ(stored_metadata(environment.folder(), "Afsluttet"), "ja");
  EXPECT_TRUE(environment.open("A").closed());
}

// A change stands once its record, a hidden file of its own, is written. When the disk refuses
// that file, the user learns which book or data folder was being changed, why, and that it is
// as it was, and not the name of a file they never made.
TEST(book_state_test, a_change_that_cannot_be_recorded_names_what_it_changes_and_why) {
  struct Case {
    const char* what;
    const char* record;
    bool disk_full;  // else the record cannot take its name, as on a failing drive
    std::function<void(Book_environment&, Book&)> change;
    std::function<std::string(const Book_environment&)> expected;
  };
  const auto of_the_book = [](const Book_environment&) {
    return std::string("Ændringen af regnskabet \"Firma\" kunne ikke gemmes, og regnskabet er uændret.\n");
  };
  const auto of_the_data_folder = [](const Book_environment& environment) {
    return "Ændringen af datamappen \"" + environment.data.path().string() +
           "\" kunne ikke gemmes, og datamappen er uændret.\n";
  };
  const auto close = [](Book_environment&, Book& book) { book.set_closed(); };
  const auto delete_it = [](Book_environment& environment, Book& book) {
    book = Book();
    environment.user_files.delete_book("Firma");
  };
  const Case cases[] = {
      {"closing, on a full disk", ".regnskabsændring", true, close, of_the_book},
      {"closing, on a failing drive", ".regnskabsændring", false, close, of_the_book},
      {"deleting, on a full disk", ".datamappeændring", true, delete_it, of_the_data_folder},
      {"deleting, on a failing drive", ".datamappeændring", false, delete_it, of_the_data_folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book book = environment.new_book("Firma");
    const auto before = folder_contents(environment.folder());
    const std::string index = testing::read_file(environment.data / "index.csv");
    // The predicate decides per path whether a file call fails.
    testing::Faulty_file_calls calls([&](const std::filesystem::path& path) {
      const std::optional<platform::Temporary_file_name> temporary =
          platform::read_temporary_file_name(path.filename().string());
      // On a full disk the temporary file whose target is the record fails; on a failing drive the
      // record's own name fails, as when the temporary file cannot be renamed to it.
      return c.disk_full ? temporary && temporary->target == c.record : path.filename() == c.record;
    });
    {
      const platform::Scoped_file_calls in_place(calls);
      expect_error<std::runtime_error>([&] { c.change(environment, book); },
                                       c.expected(environment) + (c.disk_full
                                                                      ? "Der er ikke mere plads på drevet."
                                                                      : "Drevet meldte en læse- eller skrivefejl."));
    }
    // Neither the book's folder nor the data folder's index.csv may change when the record cannot
    // be written.
    EXPECT_EQ(folder_contents(environment.folder()), before);
    EXPECT_EQ(testing::read_file(environment.data / "index.csv"), index);
    // The book is dropped before reopening, and the reopened book must not be closed.
    book = Book();
    EXPECT_FALSE(environment.open("Firma").closed());
  }
}

TEST(book_state_test, the_next_books_name_raises_every_standalone_year) {
  struct Case {
    const char* name;
    const char* next;
  };
  // Only standalone four-digit years in range are raised; 2099 has no successor, so it is removed
  // and leaves Butik with a trailing blank.
  const Case cases[] = {
      {"Butik", ""},                        // no digits
      {"Butik2023", ""},                    // digits glued to a letter
      {"Butik 12345", ""},                  // five digits are no year
      {"2023", "2024"},                     // the year alone
      {"Butik 2023", "Butik 2024"},         //
      {"Butik 2023-2024", "Butik 2024-2025"},  // every year
      {"Butik 2023/24", "Butik 2024/24"},   // a two-digit year is no match
      {"Butik 2099", "Butik "},             // no year follows 2099
      {"Butik 1899", "Butik 1899"},         // before the first year
      {"Butik 0042 og 2023", "Butik 0042 og 2024"},  // not a year, kept
      {"Æble 2023", "Æble 2024"},           // letters outside ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Book_environment environment;
    EXPECT_EQ(environment.new_book(c.name).compose_new_book_name(), c.next);
  }
}

// Builds a chart from the listed descriptions in order with add_account.
Chart_of_accounts chart_of(std::initializer_list<Account_description> accounts) {
  Chart_of_accounts chart;
  for (const Account_description& account : accounts) chart.add_account(account);
  return chart;
}

TEST(book_state_test, the_result_accounts_are_found_by_shortcut_or_name_and_must_be_of_their_type) {
  struct Case {
    const char* what;
    Chart_of_accounts chart;
    int result_account;        // 0: refused with result_error
    const char* result_error;
    int carried_account;       // 0: refused with carried_error
    const char* carried_error;
  };
  // The shortcut &pr or &or wins over the name, names match regardless of letter case, the result
  // account must be an income sum account and the carried account a liability account.
  const Case cases[] = {
      {"the installation's chart", testing::standard_chart(), 2990, "", 5620, ""},
      {"found by name, whatever the letter case",
       chart_of({account(1000, "Salg", Account_type::income), account(1900, "PERIODENS Resultat", Account_type::income_sum, "", 1000),
                 account(5000, "Årets resultat", Account_type::liability)}),
       1900, "", 5000, ""},
      {"the shortcut before the name",
       chart_of({account(1000, "Salg", Account_type::income), account(1800, "Periodens resultat", Account_type::income_sum, "", 1000),
                 account(1900, "Resultat", Account_type::income_sum, "&pr", 1000),
                 account(5000, "Årets resultat", Account_type::liability), account(5100, "Overført", Account_type::liability, "&or")}),
       1900, "", 5100, ""},
      {"of the wrong type",
       chart_of({account(1000, "Salg", Account_type::income, "&pr"), account(5000, "Årets resultat", Account_type::asset)}),
       0, "Fejl i kontoplan: Konto 1000 er ikke en indtægts-sumkonto", 0,
       "Fejl i kontoplan: Konto 5000 er ikke en passivkonto"},
      {"missing", chart_of({account(1000, "Salg", Account_type::income)}), 0,
       "Fejl i kontoplan: Konto med navn \"&pr\" eller \"periodens resultat\" findes ikke", 0,
       "Fejl i kontoplan: Konto med navn \"&or\" eller \"årets resultat\" findes ikke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book_content content;
    content.chart = c.chart;
    const Book book = environment.new_book("A", content);
    // A zero account number marks a case that must be refused with the given error text.
    if (c.result_account != 0)
      EXPECT_EQ(book.get_result_account().number(), Account_number(c.result_account));
    else
      expect_error<std::runtime_error>([&] { book.get_result_account(); }, c.result_error);
    if (c.carried_account != 0)
      EXPECT_EQ(book.get_carried_result_account().number(), Account_number(c.carried_account));
    else
      expect_error<std::runtime_error>([&] { book.get_carried_result_account(); }, c.carried_error);
  }
}

}  // namespace
}  // namespace valnor
