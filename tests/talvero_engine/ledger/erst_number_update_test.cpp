/*
 * Tests Erst_number_update, which compares a book's chart with a source chart and lists, account
 * by account, the source's ERST number as a change. Each change is checked with take against an
 * ERST chart, and apply writes all taken changes to the book in one save. book_chart and
 * source_chart are read from the same semicolon layout, and the comments on book_chart say what
 * the source holds for each account. The tests cover which accounts make a change, the question
 * texts, a single save, refusals that leave the folder untouched, and the list of sources to
 * choose from.
 */
#include "talvero_engine/ledger/erst_number_update.h"

#include "support/expect_error.h"
#include "talvero_engine/account_test_support.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/data_folder/standard_charts.h"
#include "talvero_engine/installation_test_support.h"
#include "talvero_engine/ledger/chart_editor.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;
using testing::folder_contents;
using testing::Unwritable_file;
using testing::small_erst_chart;
using testing::stored_metadata;

Chart_of_accounts chart_from(const std::string& rows) {
  // The header row is put in front, so each chart is given as data lines only, in the column
  // order: number, text, type, shortcut, VAT code, sum from, daybook balance and ERST number.
  std::istringstream input(
      "Kontonummer;Tekst;Kontotype;Genvej;Momskode;Sum fra;Saldo i kladdevindue;ERST kontonummer\n" + rows);
  return read_chart_of_accounts(input);
}

// The book's accounts and, in the comments, what the source chart has for each.
const Chart_of_accounts book_chart = chart_from(
    "100;Salg;i;s;S25;;x;\n"     // 10: taken without asking
    "110;Andet salg;i;;;;;10\n"  // 10 too: nothing to change
    "120;Renter;i;;;;;10\n"      // 999: replaces a number of its own, so the user is asked
    "130;Forkert;i;;;;;\n"       // 1001, an asset row, which an income account may not point at
    "190;Salg i alt;si;;;100;;\n"  // a regular account there, with 10: a sum account never changes
    "200;Kasse;a;;;;x;\n"        // not in the source
    "210;Bank;a;;;;;\n"          // in the source without a number
    "300;Gæld;p;;;;;\n");        // 3001

// 200 is absent here, and 210 has no number, so neither makes a change.
const Chart_of_accounts source_chart = chart_from(
    "100;Omsætning;i;;;;;10\n"
    "110;Andet;i;;;;;10\n"
    "120;Renteindtægter;i;;;;;999\n"
    "130;Kasse;i;;;;;1001\n"
    "190;Diverse;i;;;;;10\n"
    "210;Bankkonto;a;;;;;\n"
    "300;Kreditorer;p;;;;;3001\n");

Book book_of(Book_environment& environment, const Chart_of_accounts& chart) {
  Book_content content;
  content.chart = chart;
  return environment.new_book("A", content);
}

Account_description find(const Book& book, int number) {
  return book.chart_of_accounts().find_account(Account_or_invoice_number(Account_number(number)));
}

// The update with every change taken that the standard chart allows.
Erst_number_update update_taking_all(const Book& book, const Erst_chart& erst_chart) {
  // A refused take throws a runtime error. It is caught so that the remaining changes are still
  // tried; with small_erst_chart only 130 is refused, leaving three taken.
  Erst_number_update update(book.chart_of_accounts(), source_chart);
  for (const Erst_number_change& change : update.changes()) {
    try {
      update.take(change, erst_chart);
    } catch (const std::runtime_error&) {
    }
  }
  return update;
}

TEST(erst_number_update_test, only_regular_accounts_whose_source_number_differs_change) {
  const Erst_number_update update(book_chart, source_chart);
  struct Expected {
    int account;
    int source_number;
    bool replaces;
  };
  // 110 has the same number, 190 is a sum account, and 200 and 210 have nothing to take. Only 120
  // already has a number of its own to replace.
  const Expected expected[] = {{100, 10, false}, {120, 999, true}, {130, 1001, false}, {300, 3001, false}};
  ASSERT_EQ(update.changes().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].account);
    const Erst_number_change& change = update.changes()[i];
    EXPECT_EQ(change.account.number(), Account_number(expected[i].account));
    EXPECT_EQ(change.source_number, Erst_account_number(expected[i].source_number));
    EXPECT_EQ(change.replaces_a_number(), expected[i].replaces);
  }
}

TEST(erst_number_update_test, the_user_reads_both_numbers_and_the_mapping_check_refuses_before_anything_is_taken) {
  const Erst_chart erst_chart = small_erst_chart();
  Erst_number_update update(book_chart, source_chart);
  const std::vector<Erst_number_change> changes = update.changes();
  EXPECT_EQ(Erst_number_update::replace_question(changes[1], erst_chart),
            "Konto 120, Renter,\n har ERST-konto 10, Salg\nSkal dette overskrives med ERST-konto\n999, Renter\n?");
  const std::string refusal = "Konto 130 henviser til ERST-konto 1001, der ikke er en driftkonto.";
  testing::expect_runtime_error([&] { update.take(changes[2], erst_chart); }, refusal);
  // The refusal comes from the same check as the mapping's, and it is raised before the change is
  // recorded.
  EXPECT_TRUE(update.taken().empty());
  EXPECT_EQ(Erst_number_update::error_question(changes[2], erst_chart, refusal),
            "Fejl ved opdatering af konto 130, Forkert\n med ERST-konto 1001, Kasse:\n" + refusal);
}

TEST(erst_number_update_test, the_numbers_taken_reach_the_book_in_one_save) {
  const Erst_chart erst_chart = small_erst_chart();
  Book_environment environment;
  {
    Book book = book_of(environment, book_chart);
    const int generation = std::stoi(stored_metadata(book.folder(), "generation"));
    const Erst_number_update update = update_taking_all(book, erst_chart);
    ASSERT_EQ(update.taken().size(), 3u);
    update.apply(book);
    // A single rise of the stored generation shows that the three numbers were written in one
    // save.
    EXPECT_EQ(std::stoi(stored_metadata(book.folder(), "generation")), generation + 1);
  }
  const Book book = environment.open("A");
  EXPECT_EQ(find(book, 100).erst_account_number(), Erst_account_number(10));
  EXPECT_EQ(find(book, 120).erst_account_number(), Erst_account_number(999));
  EXPECT_EQ(find(book, 300).erst_account_number(), Erst_account_number(3001));
  // 130 was refused, and the sum account 190 is never changed, so both keep having no number.
  EXPECT_FALSE(find(book, 130).erst_account_number().is_valid());
  EXPECT_FALSE(find(book, 190).erst_account_number().is_valid());
  // Only the number changes.
  const Account_description sale = find(book, 100);
  EXPECT_EQ(sale.name(), "Salg");
  EXPECT_EQ(sale.shortcut(), "s");
  EXPECT_EQ(sale.vat_code(), "S25");
  EXPECT_TRUE(sale.show_balance());
}

TEST(erst_number_update_test, an_update_that_cannot_be_saved_or_is_refused_changes_nothing) {
  const Erst_chart erst_chart = small_erst_chart();
  Book_environment environment;
  Book book = book_of(environment, book_chart);
  const auto files = folder_contents(book.folder());
  const Erst_number_update update = update_taking_all(book, erst_chart);
  {
    const Unwritable_file unwritable(book.folder() / "kontoplan.csv");
    // While kontoplan.csv cannot be written, apply throws; the folder and the chart in memory stay
    // as they were.
    EXPECT_THROW(update.apply(book), std::runtime_error);
  }
  EXPECT_EQ(folder_contents(book.folder()), files);
  EXPECT_EQ(find(book, 100).erst_account_number(), Erst_account_number());
  book.set_closed();
  const auto closed_files = folder_contents(book.folder());
  // A closed book refuses before anything is written, as the Chart_editor does.
  EXPECT_THROW(update.apply(book), Closed_chart_error);
  EXPECT_EQ(folder_contents(book.folder()), closed_files);
  EXPECT_EQ(find(book, 120).erst_account_number(), Erst_account_number(10));
  // Nothing taken: nothing written.
  environment.temporary_settings.allow_closed_book_changes = true;
  // An update with nothing taken leaves the folder unchanged, even where changes are allowed.
  Erst_number_update(book.chart_of_accounts(), source_chart).apply(book);
  EXPECT_EQ(folder_contents(book.folder()), closed_files);
  update.apply(book);
  EXPECT_EQ(find(book, 120).erst_account_number(), Erst_account_number(999));
}

TEST(erst_number_update_test, the_source_is_another_book_or_a_standard_chart_the_greatest_name_first) {
  const testing::Charts_installation setup({"a.csv", "b.CSV", "readme.txt"});
  const Installation installation = setup.installation();
  // The entry for another book comes first. Then come the .csv files, whatever the case of the
  // extension, greatest name first; readme.txt is left out.
  EXPECT_EQ(Erst_number_update::source_choices(Standard_charts(installation)),
            (std::vector<std::string>{"-- Opdatér fra kontoplan i et eksisterende regnskab", "b.CSV", "a.csv"}));
}

}  // namespace
}  // namespace valnor
