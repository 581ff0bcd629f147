#include "talvero_engine/ledger/period_balances.h"

#include <gtest/gtest.h>

#include "talvero_engine/book/journal.h"
#include "talvero_engine/ledger/balance_test_support.h"

namespace valnor {
namespace {

using testing::balance_chart;
using testing::balance_journal;
using testing::debtor_account;

// The figures come from one reading of the journal, yet for every account of the chart and for
// periods inside, around and reversed they are what the journal answers for that account alone,
// with and without debtor accounting.
TEST(period_balances_test, every_account_has_the_journals_figures) {
  const Chart_of_accounts chart = balance_chart();
  const Journal journal = balance_journal();
  const struct {
    Simple_date first;
    Simple_date last;
  } periods[] = {
      {Simple_date(2024, 1, 1), Simple_date(2024, 12, 31)},
      {Simple_date(2024, 2, 1), Simple_date(2024, 6, 30)},
      {Simple_date(2024, 3, 1), Simple_date(2024, 3, 1)},
      {Simple_date(2024, 7, 1), Simple_date(2024, 2, 1)},
  };
  for (const Account_number& debtors : {Account_number(debtor_account), Account_number()}) {
    const Book_accounts accounts{chart, debtors};
    for (const auto& period : periods) {
      SCOPED_TRACE(period.first.to_iso_text() + " " + period.last.to_iso_text() + " " + debtors.to_text());
      const Period_balances balances(journal, accounts, period.first, period.last);
      for (const auto& [number, account] : chart.account_descriptions()) {
        SCOPED_TRACE(number.to_text());
        Money movement;
        Money balance;
        journal.movement_and_balance(accounts, Account_or_invoice_number(number), period.first, period.last, movement,
                                     balance);
        EXPECT_EQ(balances.of(account).movement, movement);
        EXPECT_EQ(balances.of(account).balance, balance);
      }
    }
  }
  // With debtor accounting the control account holds the invoice's entries.
  const Period_balances year(journal, Book_accounts{chart, Account_number(debtor_account)}, Simple_date(2024, 1, 1),
                             Simple_date(2024, 12, 31));
  EXPECT_EQ(year.of(chart.find_account(Account_number(debtor_account))).balance, Money(750));
}

}  // namespace
}  // namespace valnor
