/*
 * Checks that Erst_report_rows lays out an Erst_mapping's records as a six-column table: each
 * ledger account's row comes just before the row of the standard account it maps to, and only
 * standard rows fill the ERST columns and the whole-kroner value. It also checks the two-level
 * headings, the alignment of the ERST number and name, and that records() has one record per
 * standard row.
 */
#include "talvero_engine/ledger/erst_report_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "talvero_engine/ledger/balance_test_support.h"

namespace valnor {
namespace {

using testing::kr;
using testing::ledger_account;
using testing::balance_erst_chart;

TEST(erst_report_rows_test, each_standard_account_follows_the_accounts_that_feed_it) {
  Erst_mapping mapping(balance_erst_chart());
  mapping.add_account(ledger_account(1100, "Salg", Account_type::income, 1010), kr("-1234,56"));
  // A second account on 1010 makes that standard row a sum: -1.234,56 + 0,10 = -1.234,46.
  mapping.add_account(ledger_account(1110, "Andet salg", Account_type::income, 1010), kr("0,10"));
  mapping.add_account(ledger_account(5310, "Bank", Account_type::asset, 6480), kr("1234,46"));
  const Erst_report_rows rows(mapping.get_account_records());

  // -1.234,46 rounds to -1.234 and 1.234,46 to 1.234; a rounding row without accounts has no
  // balance of its own.
  const std::vector<std::vector<std::string>> expected = {
      {"", "", "1100", "Salg", "-1.234,56", ""},
      {"", "", "1110", "Andet salg", "0,10", ""},
      {"1010", "Salg af varer og ydelser", "", "", "-1.234,46", "-1234"},
      {"2720", "Øreafrunding/kassedifferencer", "", "", "", "0"},
      {"", "", "5310", "Bank", "1.234,46", ""},
      {"6480", "Likvide beholdninger", "", "", "1.234,46", "1234"},
  };
  EXPECT_EQ(testing::cell_texts(rows), expected);

  std::vector<std::string> headings;
  for (const Source_column& column : Erst_report_rows::columns())
    headings.push_back(column.top + "/" + column.bottom);
  EXPECT_EQ(headings, (std::vector<std::string>{"ERST/konto", "ERST/kontonavn", "konto/", "kontonavn/", "saldo/",
                                                "ERST/saldo"}));
  EXPECT_EQ(rows.cell(2, 0).alignment, Cell_alignment::right);
  EXPECT_EQ(rows.cell(2, 1).alignment, Cell_alignment::left);
  // Three, one for each row with an ERST number (1010, 2720, 6480); the ledger rows add no record.
  EXPECT_EQ(rows.records().size(), 3u);
}

}  // namespace
}  // namespace valnor
