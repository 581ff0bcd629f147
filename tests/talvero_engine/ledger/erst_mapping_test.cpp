#include "talvero_engine/ledger/erst_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "talvero_engine/ledger/balance_test_support.h"

namespace valnor {
namespace {

using testing::balance_chart;
using testing::balance_journal;
using testing::debtor_account;
using testing::expect_runtime_error;
using testing::kr;
using testing::ledger_account;
using testing::remap;
using testing::balance_erst_chart;

// "<ERST number> [<accounts>] <balance> -> <rounded balance>", an amount that is not valid left out.
std::vector<std::string> described(const Erst_account_records& records) {
  std::vector<std::string> result;
  for (const auto& [number, record] : records) {
    EXPECT_EQ(record.erst_account.number, number);
    std::string accounts;
    for (const Account_balance& account : record.accounts)
      accounts += (accounts.empty() ? "" : ",") + account.account.number().to_text();
    const std::string balance = record.balance.to_signed_text();
    result.push_back(number.to_text() + " [" + accounts + "] " + (balance.empty() ? "" : balance + " ") + "-> " +
                     record.rounded_balance.to_signed_text());
  }
  return result;
}

// Result rows 1010, 1610 and the rounding row 2720 take income and expense accounts, 6190 and
// 6480 assets, 7330 and 7680 liabilities.
Account_type type_for(int erst) {
  if (erst < 5001) return Account_type::expense;
  return erst < 6500 ? Account_type::asset : Account_type::liability;
}

struct Added {
  int account;
  int erst;
  const char* balance;
};

Erst_mapping mapping_of(const std::vector<Added>& added) {
  Erst_mapping mapping(balance_erst_chart());
  for (const Added& each : added)
    mapping.add_account(ledger_account(each.account, "Konto", type_for(each.erst), each.erst), kr(each.balance));
  return mapping;
}

struct Rounding_case {
  const char* name;
  std::vector<Added> added;
  std::vector<std::string> records;
};

const Rounding_case rounding_cases[] = {
    // 1.000,40, -500,50 and -499,90 round to 1.000, -501 and -500: the rounding row takes +1.
    {"three accounts that round to -1 together",
     {{1100, 1010, "1000,40"}, {5310, 6480, "-500,50"}, {5710, 7330, "-499,90"}},
     {"1010 [1100] 1.000,40 -> 1.000,00", "2720 [] -> 1,00", "6480 [5310] -500,50 -> -501,00",
      "7330 [5710] -499,90 -> -500,00"}},
    // Halves go away from zero, either way.
    {"half a krone",
     {{1100, 1010, "0,50"}, {5310, 6480, "-0,50"}},
     {"1010 [1100] 0,50 -> 1,00", "2720 [] -> 0,00", "6480 [5310] -0,50 -> -1,00"}},
    {"less than half",
     {{1100, 1010, "0,49"}, {5310, 6480, "-0,49"}},
     {"1010 [1100] 0,49 -> 0,00", "2720 [] -> 0,00", "6480 [5310] -0,49 -> 0,00"}},
    // Two accounts on one standard account are summed before rounding, not rounded one by one.
    {"0,30 and 0,30 make 1,00",
     {{1100, 1010, "0,30"}, {1110, 1010, "0,30"}, {5310, 6480, "-0,60"}},
     {"1010 [1100,1110] 0,60 -> 1,00", "2720 [] -> 0,00", "6480 [5310] -0,60 -> -1,00"}},
    // A standard account whose accounts cancel stays, at zero.
    {"accounts that cancel",
     {{1100, 1010, "100"}, {1110, 1010, "-100"}},
     {"1010 [1100,1110] 0,00 -> 0,00", "2720 [] -> 0,00"}},
    // Nothing mapped: the rounding row alone, without a balance, rounded to a valid zero.
    {"empty mapping", {}, {"2720 [] -> 0,00"}},
    // Cash differences on the rounding row itself show as its balance; its rounded balance is
    // its own (3) less the sum of all (-1).
    {"accounts on the rounding row",
     {{1100, 1010, "1000,40"}, {2350, 2720, "3,40"}, {5310, 6480, "-1003,80"}},
     {"1010 [1100] 1.000,40 -> 1.000,00", "2720 [2350] 3,40 -> 4,00", "6480 [5310] -1.003,80 -> -1.004,00"}},
};

TEST(erst_mapping_test, rounds_each_sum_and_puts_the_difference_on_the_rounding_row) {
  for (const Rounding_case& test : rounding_cases) {
    SCOPED_TRACE(test.name);
    const Erst_account_records records = mapping_of(test.added).get_account_records();
    EXPECT_EQ(described(records), test.records);
    Money total(0);
    for (const auto& [number, record] : records) total += record.rounded_balance;
    EXPECT_EQ(total, Money(0));
  }
}

TEST(erst_mapping_test, records_carry_the_standard_row_and_the_accounts_as_added) {
  Erst_mapping mapping(balance_erst_chart());
  mapping.add_account(ledger_account(1110, "Andet salg", Account_type::income, 1010), kr("2"));
  mapping.add_account(ledger_account(1100, "Salg", Account_type::income, 1010), kr("1"));
  const Erst_account_records records = mapping.get_account_records();
  const Erst_account_record& sales = records.at(Erst_account_number(1010));
  EXPECT_EQ(sales.erst_account.text, "Salg af varer og ydelser");
  ASSERT_EQ(sales.accounts.size(), 2u);
  EXPECT_EQ(sales.accounts[0].account.name(), "Andet salg");
  EXPECT_EQ(sales.accounts[0].balance, kr("2"));
  EXPECT_EQ(sales.accounts[1].account.name(), "Salg");
  EXPECT_EQ(records.at(Erst_account_number(2720)).erst_account.text, "Øreafrunding/kassedifferencer");
  // Asking again gives the same: the mapping itself does not change.
  EXPECT_EQ(described(mapping.get_account_records()), described(records));
}

TEST(erst_mapping_test, a_refused_account_leaves_the_mapping_as_it_was) {
  struct Refusal {
    Account_description account;
    std::string message;
  };
  const Refusal refusals[] = {
      {ledger_account(1120, "Salg", Account_type::income), "Konto 1120: ingen ERST-konto angivet"},
      {ledger_account(1130, "Salg", Account_type::income, 1020),
       "Konto 1130 henviser til ERST-konto 1020, der ikke findes i ERST_kontoplanen"},
      {ledger_account(1140, "Salg", Account_type::income, 1000),
       "Konto 1140 henviser til ERST-konto 1000, der er markeret som 'Overskrift'"},
      {ledger_account(1150, "Salg", Account_type::income, 6480),
       "Konto 1150 henviser til ERST-konto 6480, der ikke er en driftkonto."},
      {ledger_account(5300, "Kasse", Account_type::asset, 1010),
       "Konto 5300 henviser til ERST-konto 1010, der ikke er en aktivkonto."},
      {ledger_account(5710, "Lån", Account_type::liability, 6480),
       "Konto 5710 henviser til ERST-konto 6480, der ikke er en passivkonto."},
  };
  Erst_mapping mapping(balance_erst_chart());
  mapping.add_account(ledger_account(1100, "Salg", Account_type::income, 1010), kr("-10,60"));
  const std::vector<std::string> before = described(mapping.get_account_records());
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.message);
    expect_runtime_error([&] { mapping.add_account(refusal.account, kr("7")); }, refusal.message);
    EXPECT_EQ(described(mapping.get_account_records()), before);
  }
  // A sum that no longer fits an amount is refused too, and changes nothing.
  mapping.add_account(ledger_account(1110, "Salg", Account_type::income, 1610), Money(INT64_MAX / 100 - 1));
  const std::vector<std::string> full = described(mapping.get_account_records());
  EXPECT_THROW(mapping.add_account(ledger_account(1111, "Salg", Account_type::income, 1610), Money(1000)),
               std::range_error);
  EXPECT_EQ(described(mapping.get_account_records()), full);
}

Erst_overview overview_of(const Chart_of_accounts& chart, const Journal& journal, Simple_date last_day) {
  return erst_overview(journal, Book_accounts{chart, Account_number(debtor_account)}, last_day, balance_erst_chart());
}

// The balances at the year's end of the small book: the debtor control account holds the
// invoice's entries, so the receivables reach their standard account instead of the rounding row.
TEST(erst_mapping_test, the_overview_maps_every_account_with_entries) {
  const Chart_of_accounts chart = balance_chart();
  const Erst_overview overview = overview_of(chart, balance_journal(), Simple_date(2024, 12, 31));
  EXPECT_EQ(overview.refusals, "");
  EXPECT_EQ(described(overview.records),
            (std::vector<std::string>{"1010 [1020] -2.100,40 -> -2.100,00", "1610 [1160] 300,00 -> 300,00",
                                      "2720 [] -> 0,00", "6190 [5200] 750,00 -> 750,00",
                                      "6480 [5100] 1.300,40 -> 1.300,00", "7330 [6100] 0,00 -> 0,00",
                                      "7680 [6000] -250,00 -> -250,00"}));
}

// The balances are those at the end of the last day: what was posted after the end of March is
// left out, and accounts with no entries until then take no part.
TEST(erst_mapping_test, the_overview_takes_the_balances_at_the_last_day) {
  const Chart_of_accounts chart = balance_chart();
  const Erst_overview overview = overview_of(chart, balance_journal(), Simple_date(2024, 3, 31));
  EXPECT_EQ(overview.refusals, "");
  EXPECT_EQ(described(overview.records),
            (std::vector<std::string>{"1010 [1020] -2.000,40 -> -2.000,00", "2720 [] -> 0,00",
                                      "6190 [5200] 1.250,00 -> 1.250,00", "6480 [5100] 1.000,40 -> 1.000,00",
                                      "7680 [6000] -250,00 -> -250,00"}));
}

// Every account that stops the report is named, one line each in account order, before
// anything is shown; accounts without entries take no part even without a standard account.
TEST(erst_mapping_test, the_overview_lists_every_refused_account) {
  Chart_of_accounts chart = balance_chart();
  remap(chart, 1020, 0);
  remap(chart, 1160, 1000);
  remap(chart, 5100, 1010);
  remap(chart, 6000, 9999);
  remap(chart, 1030, 0);
  const Erst_overview overview = overview_of(chart, balance_journal(), Simple_date(2024, 12, 31));
  EXPECT_EQ(overview.refusals,
            "Konto 1020: ingen ERST-konto angivet\n"
            "Konto 1160 henviser til ERST-konto 1000, der er markeret som 'Overskrift'\n"
            "Konto 5100 henviser til ERST-konto 1010, der ikke er en aktivkonto.\n"
            "Konto 6000 henviser til ERST-konto 9999, der ikke findes i ERST_kontoplanen\n");
  EXPECT_TRUE(overview.records.empty());
}

// Without entries there is nothing to map: no refusal, and the rounding row alone.
TEST(erst_mapping_test, an_overview_without_entries_holds_the_rounding_row_alone) {
  Chart_of_accounts chart = balance_chart();
  remap(chart, 1020, 0);
  const Erst_overview overview = overview_of(chart, Journal(), Simple_date(2024, 12, 31));
  EXPECT_EQ(overview.refusals, "");
  EXPECT_EQ(described(overview.records), (std::vector<std::string>{"2720 [] -> 0,00"}));
}

}  // namespace
}  // namespace valnor
