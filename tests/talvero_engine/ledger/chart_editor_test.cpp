/*
 * Tests Chart_editor on books made in a temporary Book_environment. It checks which context-menu
 * entries a row's account gets, and that a closed book refuses changes to its chart unless a
 * temporary setting allows them. It also checks where the cursor goes after a delete, and that
 * accounts chosen from a standard chart are added all together or not at all. Each case makes its
 * own environment and book, so nothing changed in one case reaches the next. Besides checking the
 * chart, refusals compare the book folder's contents before and after, so a refused change must
 * leave no file written.
 */
#include "talvero_engine/ledger/chart_editor.h"

#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/account_test_support.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/installation_test_support.h"
#include "talvero_engine/data_folder/standard_charts.h"
#include "talvero_engine/ledger/chart_of_accounts_rows.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::folder_contents;
using testing::journal_with_one_sale;
using testing::rewrite_book_file;

// The text that each refused change in a closed book must carry word for word, line breaks
// included.
const std::string closed_text =
    "Dette regnskab er afsluttet.\nDu kan derfor ikke ændre i kontoplanen.\n\nDu - eller snarere din revisor - kan "
    "dog alligevel have behov for at gøre dette.\nI så fald skal du i \"Indstillinger\"->\"Midlertidige "
    "indstillinger\"\nsætte flueben ved \"Tillad posteringer i afsluttet regnskab\"\n";

// The standard chart with one sale posted on 1100 and the bank 5310.
Book book_with_a_sale(Book_environment& environment) {
  environment.new_book("A");
  // The journal file is rewritten on disk after the book is made, so the book is opened again to
  // read it.
  rewrite_book_file(environment.folder() / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
  return environment.open("A");
}

bool has_account(const Book& book, int number) {
  // Whether the chart holds the number is read from is_valid on the description that find_account
  // returns.
  return book.chart_of_accounts().find_account(Account_or_invoice_number(Account_number(number))).is_valid();
}

TEST(chart_editor_test, a_row_offers_what_its_account_allows) {
  const Chart_menu_entry show{"Vis &konto", Chart_action::show_account};
  const Chart_menu_entry edit{"R&edigér konto", Chart_action::edit_account};
  const Chart_menu_entry insert{"&Indsæt konto", Chart_action::new_account};
  const Chart_menu_entry remove{"Slet konto", Chart_action::delete_account, true, true};
  struct Case {
    int account;  // 0: a row without an account
    bool read_only;
    std::vector<Chart_menu_entry> entries;
  };
  // The menus are compared as whole vectors, so the order counts too: show, edit, insert and
  // remove, as far as each is offered.
  const Case cases[] = {
      {1100, false, {show, edit, insert, remove}},  // income
      {5310, false, {show, edit, insert, remove}},  // asset
      {1190, false, {edit, insert, remove}},        // sum: no account sheet to show
      {1000, false, {edit, insert, remove}},        // text
      {0, false, {insert, remove}},                 // no account in the row
      {1105, false, {insert, remove}},              // a number the chart lacks
      // A write-protected book is offered no change.
      {1100, true, {show}},
      {1190, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.account << (c.read_only ? " skrivebeskyttet" : ""));
    Book_environment environment;
    Book book = environment.new_book("A");
    if (c.read_only) book.set_read_only(true);
    // Account_number(0) stands for a row without an account; it gets only insert and remove.
    EXPECT_EQ(Chart_editor(book).context_menu(Account_number(c.account)), c.entries);
  }
}

TEST(chart_editor_test, a_closed_book_refuses_changes_of_its_chart_unless_allowed) {
  Book_environment environment;
  Book book = environment.new_book("A");
  book.set_closed();
  Chart_editor editor(book);
  const std::vector<Account_description> accounts{testing::account(1140, "Eksport", Account_type::income)};
  const std::function<void()> changes[] = {
      [&] { editor.check_may_change(); },
      [&] { editor.delete_account(Account_number(1130)); },
      [&] { editor.add_accounts(accounts); },
  };
  // Taken before the refusals, so the later comparison proves that no refused change wrote a file.
  const auto files = folder_contents(book.folder());
  for (const auto& change : changes) testing::expect_error<Closed_chart_error>(change, closed_text);
  EXPECT_EQ(folder_contents(book.folder()), files);
  EXPECT_STREQ(Closed_chart_error::title, "Regnskabet er afsluttet");
  // Showing an account is no change: a closed book still offers it.
  EXPECT_EQ(editor.context_menu(Account_number(1100)).front().action, Chart_action::show_account);

  // The editor was made before the setting changed and still obeys it, so the setting is read at
  // each change and not when the editor is made.
  environment.temporary_settings.allow_closed_book_changes = true;
  editor.check_may_change();
  editor.delete_account(Account_number(1130));
  editor.add_accounts(accounts);
  EXPECT_FALSE(has_account(book, 1130));
  EXPECT_TRUE(has_account(book, 1140));
}

TEST(chart_editor_test, after_a_delete_the_cursor_goes_to_the_account_before) {
  struct Case {
    int deleted;
    int focus;  // 0: unset, so the view falls back on its current account
  };
  const Case cases[] = {
      {1110, 1100},  // the account just below
      {1190, 1130},  // whatever its kind
      {1000, 0},     // the lowest account has none before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    Book_environment environment;
    Book book = environment.new_book("A");
    Chart_editor editor(book);
    // The returned number is where the view puts its cursor; the lowest account, 1000, returns the
    // unset number.
    EXPECT_EQ(editor.delete_account(Account_number(c.deleted)), Account_number(c.focus));
    EXPECT_FALSE(has_account(book, c.deleted));
  }
  {
    SCOPED_TRACE("the book's own refusal");
    Book_environment environment;
    Book book = book_with_a_sale(environment);
    Chart_editor editor(book);
    // The confirmation text names the account by number and name, and it is given even for an
    // account whose delete will be refused.
    EXPECT_EQ(editor.delete_question(Account_number(5310)), "Bekræft sletning af konto\n5310, Bank");
    // The book's own refusals come as runtime errors and leave the account in the chart.
    testing::expect_runtime_error([&] { editor.delete_account(Account_number(5310)); },
                                  "Kontoen kan ikke slettes, da der er posteringer på kontoen.");
    EXPECT_TRUE(has_account(book, 5310));
    book.set_read_only(true);
    testing::expect_runtime_error([&] { editor.delete_account(Account_number(1110)); },
                                  "Regnskabet er skrivebeskyttet");
    EXPECT_TRUE(has_account(book, 1110));
  }
}

TEST(chart_editor_test, accounts_of_a_standard_chart_are_added_all_or_none) {
  const testing::Shipped_installation shipped;
  const Chart_of_accounts standard = Standard_charts(shipped.installation).read("Handelsvirksomhed ApS.csv");
  // What the user chooses from: every account of the standard chart, in number order.
  const Chart_of_accounts_rows rows(standard);
  // The rows hold one row for each account of the standard chart, so row_from can find any chosen
  // number.
  ASSERT_EQ(rows.row_count(), static_cast<int>(standard.account_descriptions().size()));
  const auto chosen = [&](std::initializer_list<int> numbers) {
    std::vector<Account_description> accounts;
    for (const int number : numbers) accounts.push_back(rows.account(rows.row_from(Account_number(number))));
    return accounts;
  };
  struct Case {
    const char* what;
    std::initializer_list<int> accounts;
    std::string refusal;
  };
  const Case cases[] = {
      {"a number the book has", {1140, 1100}, "Konto 1100 findes allerede i kontoplanen"},
      {"a name the book uses", {1140, 1150}, "Navnet \"Salg af ydelser uden for EU\" er allerede brugt til konto 1120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book book = environment.new_book("A");
    const auto files = folder_contents(book.folder());
    // 1140 is listed first and is valid on its own, but a clash on the second account refuses the
    // whole call. So 1140 must be absent afterwards, and the folder unchanged.
    testing::expect_runtime_error([&] { Chart_editor(book).add_accounts(chosen(c.accounts)); }, c.refusal);
    EXPECT_FALSE(has_account(book, 1140));
    EXPECT_EQ(folder_contents(book.folder()), files);
  }
  Book_environment environment;
  {
    Book book = environment.new_book("A");
    // The call returns 1260 here, the second and higher of the two accounts chosen.
    EXPECT_EQ(Chart_editor(book).add_accounts(chosen({1140, 1260})), Account_number(1260));
  }
  // The first Book has gone out of scope, and open reads the book afresh from its folder, so these
  // checks see what was saved.
  const Book book = environment.open("A");
  EXPECT_EQ(book.chart_of_accounts().find_account(Account_or_invoice_number(Account_number(1260))).name(),
            "Fragt og told på varekøb");
  EXPECT_TRUE(has_account(book, 1140));
}

}  // namespace
}  // namespace valnor
