/*
 * Checks that a set of transaction and invoice numbers is shown as rows of consecutive runs, each
 * row giving the first and last number of a run. Invoice numbers are printed with an F in front
 * and form runs of their own. The series has three right-aligned columns in every case here:
 * first, last and an empty filler column. The last test builds a real book and shows that only
 * posted journal entries feed the series, each voucher once however many entries it has.
 */
#include "talvero_engine/ledger/transaction_number_series.h"

#include "talvero_engine/book_test_support.h"
#include "talvero_engine/column_test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;

// Wrap plain and invoice numbers in the common type so that one set can mix both kinds.
Transaction_or_invoice_number number(int n) { return Transaction_number(n); }
Transaction_or_invoice_number invoice(int n) { return Invoice_number(n); }

// Joins the first and last cell of each row as "first-last", so a whole series compares in one
// EXPECT_EQ; the filler column is left out.
std::vector<std::string> rows_of(const Transaction_number_series& series) {
  std::vector<std::string> rows;
  for (int row = 0; row < series.row_count(); ++row)
    rows.push_back(series.cell(row, Transaction_number_series::first_column).text + "-" +
                   series.cell(row, Transaction_number_series::last_column).text);
  return rows;
}

TEST(transaction_number_series_test, consecutive_numbers_of_one_kind_make_a_series) {
  struct Case {
    const char* what;
    std::set<Transaction_or_invoice_number> numbers;
    std::vector<std::string> rows;
  };
  // Plain runs come before invoice runs. 2 and F3 stay apart although their values follow each
  // other, because a run does not cross kinds.
  const Case cases[] = {
      {"no numbers", {}, {}},
      {"gaps, and a series of one",
       {number(1), number(2), number(3), number(5), number(7), number(8)},
       {"1-3", "5-5", "7-8"}},
      {"invoice numbers in their own series", {number(1), number(2), invoice(3), invoice(4)}, {"1-2", "F3-F4"}},
      {"2 and F3 are no series", {number(2), invoice(3)}, {"2-2", "F3-F3"}},
      {"a gap among the invoices", {invoice(1), invoice(2), invoice(4)}, {"F1-F2", "F4-F4"}},
      {"the highest numbers", {number(99999998), number(99999999), invoice(9999999)},
       {"99999998-99999999", "F9999999-F9999999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Transaction_number_series series(c.numbers);
    EXPECT_EQ(rows_of(series), c.rows);
    EXPECT_EQ(series.column_count(), 3);
    for (int row = 0; row < series.row_count(); ++row)
      for (int column = 0; column < series.column_count(); ++column)
        EXPECT_EQ(series.cell(row, column).alignment, Cell_alignment::right);
  }
  // The filler column stays empty even for a series of a single number.
  EXPECT_EQ(Transaction_number_series({number(4)}).cell(0, Transaction_number_series::filler_column).text, "");
}

// The two numbers stand under their headings, and the empty column takes the room they leave.
TEST(transaction_number_series_test, the_columns_read_as_the_view_shows_them) {
  const std::vector<Source_column>& columns = Transaction_number_series::columns();
  EXPECT_EQ(testing::headings_of(columns), (std::vector<std::string>{"nummer|fra", "nummer|til", "|"}));
  // There is a single fitting column with an empty name: the filler, which takes the width the two
  // numbers leave.
  EXPECT_EQ(testing::fitting_columns_of(columns), std::vector<std::string>{""});
  for (const Source_column& column : columns) EXPECT_EQ(column.alignment, Cell_alignment::right);
}

TEST(transaction_number_series_test, the_journals_numbers_count_once_and_the_daybooks_not_at_all) {
  Book_environment environment;
  Book_content content;
  // Voucher 2 waits in the daybook; it is not used until it is posted.
  content.daybook = {Daybook_entry{"2", "2024-03-02", "Salg", "1100", "", "", "500,00", "5310"}};
  environment.new_book("A", content);
  // Voucher 1 has two entries; the comment of the book's making has no number.
  testing::rewrite_book_file(environment.folder() / "posteringer.csv",
                             testing::journal_with_one_sale("1.000,00", "-1.000,00"));
  const Book book = environment.open("A");
  // Confirms that voucher 2 really sits in the daybook, so its absence from the series below comes
  // from the rule and not from a lost entry.
  ASSERT_EQ(book.daybook().size(), 1u);
  EXPECT_EQ(rows_of(Transaction_number_series(book)), (std::vector<std::string>{"1-1"}));
}

}  // namespace
}  // namespace valnor
