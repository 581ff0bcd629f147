#include "talvero_engine/ledger/chart_of_accounts_rows.h"

#include "talvero_engine/book_test_support.h"
#include "talvero_engine/column_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::journal_with_one_sale;
using testing::rewrite_book_file;

std::vector<std::string> texts_of(const Row_source& rows, int row) {
  std::vector<std::string> texts;
  for (int column = 0; column < rows.column_count(); ++column) texts.push_back(rows.cell(row, column).text);
  return texts;
}

// The standard chart with one sale of 1.000 kr on 1100, paid into the bank 5310.
Book book_with_a_sale(Book_environment& environment) {
  environment.new_book("A");
  rewrite_book_file(environment.folder() / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
  return environment.open("A");
}

TEST(chart_of_accounts_rows_test, every_account_shows_its_settings_and_balance) {
  Book_environment environment;
  const Book book = book_with_a_sale(environment);
  const Chart_of_accounts_rows rows(book.chart_of_accounts(), &book);
  ASSERT_EQ(rows.row_count(), static_cast<int>(book.chart_of_accounts().account_descriptions().size()));
  ASSERT_EQ(rows.column_count(), 9);
  struct Case {
    int account;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      // A heading: no balance at all, not even zero.
      {1000, {"1000", "RESULTATOPGØRELSE", "Tekst", "", "", "", "", "", ""}},
      {1100, {"1100", "Salg af ydelser, Danmark", "Indtægt", "", "S25", "", "", "1010", "-1.000,00"}},
      // A sum account shows where it sums from, and the sum of its range.
      {1190, {"1190", "Omsætning i alt", "Sum indtægter", "", "", "1010", "", "", "-1.000,00"}},
      // Shown in the daybook; an account that nothing was posted on shows no balance.
      {5300, {"5300", "Kasse", "Aktiv", "", "", "", "Ja", "6470", ""}},
      {5310, {"5310", "Bank", "Aktiv", "", "", "", "Ja", "6480", "1.000,00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    const int row = rows.row_from(Account_number(c.account));
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows.account(row).number().value(), c.account);
    EXPECT_EQ(texts_of(rows, row), c.texts);
  }
  const std::vector<Cell_alignment> alignments{
      Cell_alignment::right, Cell_alignment::left,   Cell_alignment::left,  Cell_alignment::left, Cell_alignment::left,
      Cell_alignment::right, Cell_alignment::centre, Cell_alignment::right, Cell_alignment::right};
  ASSERT_EQ(Chart_of_accounts_rows::columns().size(), alignments.size());
  for (int column = 0; column < rows.column_count(); ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(rows.cell(0, column).alignment, alignments[static_cast<std::size_t>(column)]);
    EXPECT_EQ(rows.cell(0, column).role, Cell_role::normal);
    // The column stands as its cells do, or a number would print left of its heading.
    EXPECT_EQ(Chart_of_accounts_rows::columns()[static_cast<std::size_t>(column)].alignment,
              alignments[static_cast<std::size_t>(column)]);
  }
}

TEST(chart_of_accounts_rows_test, the_columns_read_as_the_chart_view_shows_them) {
  const std::vector<Source_column>& columns = Chart_of_accounts_rows::columns();
  EXPECT_EQ(testing::headings_of(columns), (std::vector<std::string>{"|konto", "|navn", "|type", "|genvej",
                                                                     "moms-|kode", "sum-|fra", "saldo-|visning",
                                                                     "ERST-|konto", "|saldo"}));
  EXPECT_EQ(testing::fitting_columns_of(columns), std::vector<std::string>{"navn"});
}

TEST(chart_of_accounts_rows_test, a_chart_without_a_book_has_no_balance_column_and_keeps_its_rows) {
  Chart_of_accounts chart = testing::standard_chart();
  const Chart_of_accounts_rows rows(chart);
  EXPECT_EQ(rows.column_count(), 8);
  EXPECT_EQ(texts_of(rows, 2), (std::vector<std::string>{"1100", "Salg af ydelser, Danmark", "Indtægt", "", "S25", "",
                                                          "", "1010"}));
  // The rows are the chart as it was when they were made.
  chart.delete_account(Account_number(1000));
  EXPECT_EQ(rows.cell(0, Chart_of_accounts_rows::name_column).text, "RESULTATOPGØRELSE");
}

TEST(chart_of_accounts_rows_test, the_cursor_goes_to_the_first_account_not_below_the_focus) {
  const Chart_of_accounts_rows rows(testing::standard_chart());
  struct Case {
    int focus;  // 0: unset
    int account;  // 0: no row
  };
  const Case cases[] = {
      {0, 0},          // no focus
      {1, 1000},       // below every account
      {1100, 1100},    // an account of the chart
      {1105, 1110},    // between two accounts
      {99999, 0},      // above every account
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    const int row = rows.row_from(Account_number(c.focus));
    EXPECT_EQ(row < 0 ? 0 : rows.account(row).number().value(), c.account);
  }
}

}  // namespace
}  // namespace valnor
