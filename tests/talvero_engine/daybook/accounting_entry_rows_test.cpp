#include "talvero_engine/daybook/accounting_entry_rows.h"

#include "talvero_engine/column_test_support.h"
#include "talvero_engine/daybook/daybook_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Daybook_book;

TEST(accounting_entry_rows_test, rows_follow_the_postings_with_running_balances_from_the_journal) {
  testing::Book_content content;
  content.debtor_settings = {true, Account_number(5220), Invoice_number(1)};
  Daybook_book fixture(content);
  fixture.post({{"1", "2024-03-05", "Salg", "5310", "", "1.000,00", "", "1100"}});
  const Simple_date day(2024, 6, 1);
  const std::vector<Posting> postings = {
      {Transaction_number(2), day, "Køb", Account_number(5310), Money(-300)},
      {Transaction_number(2), day, "Køb", Account_number(2210), Money(300)},
      {Transaction_number(3), day, "Igen", Account_number(5310), Money(-800)},
      {Transaction_number(4), day, "Nul", Account_number(1100), Money(0)},
      {Transaction_number(4), day, "Nul", Account_number(5310), Money(0)},
      {Transaction_number(5), day, "Betaling", Invoice_number(7), Money(-50)},
  };
  const std::vector<Accounting_entry_row> expected = {
      // The bank starts at its journal balance, and each posting goes on from the one before.
      {"2", "2024-06-01", "Køb", "5310", "Bank", "", "300,00", "D 700,00"},
      {"2", "2024-06-01", "Køb", "2210", "Kontorartikler", "300,00", "", "D 300,00"},
      {"3", "2024-06-01", "Igen", "5310", "Bank", "", "800,00", "K 100,00"},
      // A zero shows on the side where the account's balance stands.
      {"4", "2024-06-01", "Nul", "1100", "Salg af ydelser, Danmark", "", "0,00", "K 1.000,00"},
      {"4", "2024-06-01", "Nul", "5310", "Bank", "0,00", "", "K 100,00"},
      {"5", "2024-06-01", "Betaling", "F7", "Faktura F7", "", "50,00", "K 50,00"},
  };
  const Accounting_entry_rows rows(fixture.book, postings);
  EXPECT_EQ(rows.rows(), expected);
  // What the table draws: the texts to the left, the numbers to the right.
  ASSERT_EQ(rows.row_count(), 6);
  ASSERT_EQ(rows.column_count(), 8);
  EXPECT_EQ(rows.cell(5, 3), (Source_cell{"F7", Cell_alignment::right}));
  EXPECT_EQ(rows.cell(5, 4), (Source_cell{"Faktura F7", Cell_alignment::left}));
  EXPECT_EQ(rows.cell(0, 7), (Source_cell{"D 700,00", Cell_alignment::right}));
}

// The headings stand over the columns of the rows, and the text and the account's name take
// the width the numbers leave.
TEST(accounting_entry_rows_test, the_columns_read_as_the_window_shows_them) {
  const std::vector<Source_column>& columns = Accounting_entry_rows::columns();
  EXPECT_EQ(testing::headings_of(columns), (std::vector<std::string>{"|bilagsnr", "|dato", "|tekst", "|konto",
                                                                     "|kontonavn", "til|(debet)", "fra|(kredit)",
                                                                     "|saldo"}));
  EXPECT_EQ(testing::fitting_columns_of(columns), (std::vector<std::string>{"tekst", "kontonavn"}));
}

}  // namespace
}  // namespace valnor
