#include "talvero_engine/ledger/balance_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "talvero_engine/ledger/balance_test_support.h"

namespace valnor {
namespace {

using testing::balance_chart;
using testing::balance_journal;
using testing::debtor_account;

using Table = std::vector<std::vector<std::string>>;

const Simple_date year_start(2024, 1, 1);
const Simple_date year_end(2024, 12, 31);

Balance_options whole_year(Balance_options options = {}) {
  options.from_date = year_start;
  options.to_date = year_end;
  return options;
}

// Each column's heading, its two lines joined by a blank as on paper.
std::vector<std::string> headings(const Balance_rows& rows) {
  std::vector<std::string> result;
  for (const Source_column& column : rows.columns())
    result.push_back(column.bottom.empty() ? column.top : column.top + " " + column.bottom);
  return result;
}

struct Case {
  const char* name;
  Balance_options options;
  bool empty_journal = false;
  std::vector<std::string> headings;
  Table rows;
};

Balance_options signed_february_to_june() {
  Balance_options options;
  options.signed_amounts = true;
  options.blank_line_after_sum_accounts = false;
  options.from_date = Simple_date(2024, 2, 1);
  options.to_date = Simple_date(2024, 6, 30);
  return options;
}

Balance_options all_accounts_without_movement() {
  Balance_options options = whole_year();
  options.show_all_accounts = true;
  options.hide_movement = true;
  return options;
}

Balance_options without_text_and_sums() {
  Balance_options options = whole_year();
  options.hide_text_and_sum_accounts = true;
  options.signed_amounts = true;
  options.hide_movement = true;
  return options;
}

const std::vector<std::string> debit_credit_columns = {"konto",        "kontonavn",   "bevægelse debet",
                                                       "bevægelse kredit", "saldo debet", "saldo kredit"};

const Case cases[] = {
    // The defaults of a newly opened book: debit and credit columns with the movement, a blank
    // line after each sum. Headings stay when a sum starting at them is shown (1100 keeps its
    // heading for 1190, though 1150 from it is not shown) or when no sum starts at them (1200);
    // 1300 goes with its only sum. The debtor account holds the invoice's entries, and the
    // liability that went to zero shows "0,00".
    {"defaults",
     whole_year(),
     false,
     debit_credit_columns,
     {{"", "RESULTAT", "", "", "", ""},
      {"", "Omsætning", "", "", "", ""},
      {"1020", "Salg", "", "2.100,40", "", "2.100,40"},
      {"*", "Omsætning i alt", "", "2.100,40", "", "2.100,40"},
      {"", "", "", "", "", ""},
      {"", "Lokaler", "", "", "", ""},
      {"1160", "El", "300,00", "", "300,00", ""},
      {"*", "Lokaler i alt", "300,00", "", "300,00", ""},
      {"", "", "", "", "", ""},
      {"", "Noter", "", "", "", ""},
      {"*", "Resultat", "", "1.800,40", "", "1.800,40"},
      {"", "", "", "", "", ""},
      {"", "AKTIVER", "", "", "", ""},
      {"5100", "Bank", "1.300,40", "", "1.300,40", ""},
      {"5200", "Debitorer", "750,00", "", "750,00", ""},
      {"*", "Aktiver i alt", "2.050,40", "", "2.050,40", ""},
      {"", "", "", "", "", ""},
      {"6000", "Moms", "", "250,00", "", "250,00"},
      {"6100", "Skyldig løn", "0,00", "", "0,00", ""},
      {"*", "Kontrol", "0,00", "", "0,00", ""},
      {"", "", "", "", "", ""}}},
    // A period inside the year: entries before it count in the balance only, entries after it
    // (the November sale) in neither. Signed amounts, credit with a minus; no blank lines.
    {"signed with movement for a period",
     signed_february_to_june(),
     false,
     {"konto", "kontonavn", "bevægelse", "saldo"},
     {{"", "RESULTAT", "", ""},
      {"", "Omsætning", "", ""},
      {"1020", "Salg", "-1.000,00", "-2.000,40"},
      {"*", "Omsætning i alt", "-1.000,00", "-2.000,40"},
      {"", "Lokaler", "", ""},
      {"1160", "El", "300,00", "300,00"},
      {"*", "Lokaler i alt", "300,00", "300,00"},
      {"", "Noter", "", ""},
      {"*", "Resultat", "-700,00", "-1.700,40"},
      {"", "AKTIVER", "", ""},
      {"5100", "Bank", "200,00", "1.200,40"},
      {"5200", "Debitorer", "750,00", "750,00"},
      {"*", "Aktiver i alt", "950,00", "1.950,40"},
      {"6000", "Moms", "-250,00", "-250,00"},
      {"6100", "Skyldig løn", "0,00", "0,00"},
      {"*", "Kontrol", "0,00", "0,00"}}},
    // Every account, also those without entries, whose amount cells stay empty; every heading
    // stays, since every sum is shown.
    {"all accounts, debit and credit, no movement",
     all_accounts_without_movement(),
     false,
     {"konto", "kontonavn", "saldo debet", "saldo kredit"},
     {{"", "RESULTAT", "", ""},
      {"", "Omsætning", "", ""},
      {"1020", "Salg", "", "2.100,40"},
      {"1030", "Andet salg", "", ""},
      {"*", "Omsætning i alt", "", "2.100,40"},
      {"", "", "", ""},
      {"", "Lokaler", "", ""},
      {"1110", "Husleje", "", ""},
      {"*", "Husleje i alt", "", ""},
      {"", "", "", ""},
      {"1160", "El", "300,00", ""},
      {"*", "Lokaler i alt", "300,00", ""},
      {"", "", "", ""},
      {"", "Noter", "", ""},
      {"", "Finans", "", ""},
      {"1310", "Renter", "", ""},
      {"*", "Finans i alt", "", ""},
      {"", "", "", ""},
      {"*", "Resultat", "", "1.800,40"},
      {"", "", "", ""},
      {"", "AKTIVER", "", ""},
      {"5100", "Bank", "1.300,40", ""},
      {"5200", "Debitorer", "750,00", ""},
      {"*", "Aktiver i alt", "2.050,40", ""},
      {"", "", "", ""},
      {"6000", "Moms", "", "250,00"},
      {"6100", "Skyldig løn", "0,00", ""},
      {"*", "Kontrol", "0,00", ""},
      {"", "", "", ""}}},
    // The accounts with entries alone: no headings, sums or blank lines.
    {"without text and sum accounts",
     without_text_and_sums(),
     false,
     {"konto", "kontonavn", "saldo"},
     {{"1020", "Salg", "-2.100,40"},
      {"1160", "El", "300,00"},
      {"5100", "Bank", "1.300,40"},
      {"5200", "Debitorer", "750,00"},
      {"6000", "Moms", "-250,00"},
      {"6100", "Skyldig løn", "0,00"}}},
    // F12's setting: every regular account with its signed balance, three columns.
    {"revisorindstilling",
     auditor_setting(whole_year()),
     false,
     {"konto", "kontonavn", "saldo"},
     {{"1020", "Salg", "-2.100,40"},
      {"1030", "Andet salg", ""},
      {"1110", "Husleje", ""},
      {"1160", "El", "300,00"},
      {"1310", "Renter", ""},
      {"5100", "Bank", "1.300,40"},
      {"5200", "Debitorer", "750,00"},
      {"6000", "Moms", "-250,00"},
      {"6100", "Skyldig løn", "0,00"}}},
    // A book without entries shows no sums, and of its headings only the one no sum starts at.
    {"no entries", whole_year(), true, debit_credit_columns, {{"", "Noter", "", "", "", ""}}},
};

TEST(balance_rows_test, rows_and_columns_follow_the_options) {
  const Chart_of_accounts chart = balance_chart();
  const Journal journal = balance_journal();
  const Book_accounts accounts{chart, Account_number(debtor_account)};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Balance_rows rows(test.empty_journal ? Journal() : journal, accounts, test.options);
    EXPECT_EQ(headings(rows), test.headings);
    EXPECT_EQ(testing::cell_texts(rows), test.rows);
    // A view builds its table from the columns before the rows are there.
    EXPECT_EQ(Balance_rows::columns_for(test.options), rows.columns());
  }
}

TEST(balance_rows_test, revisorindstilling_keeps_the_period_and_sets_every_box) {
  Balance_options options = whole_year();
  options.from_date = Simple_date(2024, 3, 1);
  const Balance_options auditor = auditor_setting(options);
  EXPECT_TRUE(auditor.show_all_accounts);
  EXPECT_TRUE(auditor.signed_amounts);
  EXPECT_TRUE(auditor.hide_movement);
  EXPECT_FALSE(auditor.blank_line_after_sum_accounts);
  EXPECT_TRUE(auditor.hide_text_and_sum_accounts);
  EXPECT_EQ(auditor.from_date, Simple_date(2024, 3, 1));
  EXPECT_EQ(auditor.to_date, year_end);
}

TEST(balance_rows_test, amounts_align_right_and_names_left) {
  const Chart_of_accounts chart = balance_chart();
  const Balance_rows rows(balance_journal(), Book_accounts{chart, Account_number(debtor_account)}, whole_year());
  ASSERT_EQ(rows.cell(2, 0).text, "1020");
  EXPECT_EQ(rows.cell(2, 0).alignment, Cell_alignment::right);
  EXPECT_EQ(rows.cell(2, 1).alignment, Cell_alignment::left);
  EXPECT_EQ(rows.cell(2, 5).alignment, Cell_alignment::right);
  EXPECT_EQ(rows.columns()[1].width, -25);
}

// Rows of the defaults: 2 is 1020 Salg, 3 a sum, 4 a blank line, 5 a heading, 6 1160 El and
// 13 5100 Bank.
TEST(balance_rows_test, only_a_regular_account_row_has_an_account_to_show) {
  const Chart_of_accounts chart = balance_chart();
  const Balance_rows rows(balance_journal(), Book_accounts{chart, Account_number(debtor_account)}, whole_year());
  EXPECT_EQ(rows.account_at(2), Account_number(1020));
  EXPECT_EQ(rows.account_at(6), Account_number(1160));
  for (const int row : {0, 3, 4, 5, -1, rows.row_count()}) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(rows.account_at(row).is_valid());
  }
}

TEST(balance_rows_test, the_cursor_returns_to_the_remembered_account_or_the_next_one_listed) {
  const Chart_of_accounts chart = balance_chart();
  const Balance_rows rows(balance_journal(), Book_accounts{chart, Account_number(debtor_account)}, whole_year());
  struct Placement {
    int remembered;  // 0: none
    int noted_row;
    int expected;
  };
  const Placement placements[] = {
      {1020, 9, 2},    // the account itself
      {1030, 9, 6},    // not listed: the next regular account, past sums and headings
      {1999, 9, 13},   // a sum's number: the next regular account
      {9999, 9, 9},    // none at or after it: the noted row
      {0, 4, 4},       // nothing remembered: the noted row
      {0, 999, 0},     // a noted row beyond the rows: the first
      {0, -1, 0},
  };
  for (const Placement& placement : placements) {
    SCOPED_TRACE(placement.remembered);
    SCOPED_TRACE(placement.noted_row);
    const Account_number remembered = placement.remembered ? Account_number(placement.remembered) : Account_number();
    EXPECT_EQ(rows.row_for_account(remembered, placement.noted_row), placement.expected);
  }
}

}  // namespace
}  // namespace valnor
