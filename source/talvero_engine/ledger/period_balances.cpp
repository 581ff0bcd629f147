#include "talvero_engine/ledger/period_balances.h"

#include "talvero_engine/book/journal.h"
#include "talvero_engine/records/chart_of_accounts.h"

namespace valnor {

// The journal walks each regular account's own entries by date, and the debtor control
// account's invoices once; sums are then added up from these figures, never from the journal.
Period_balances::Period_balances(const Journal& journal, const Book_accounts& accounts, const Simple_date& first_day,
                                 const Simple_date& last_day) {
  for (const auto& [number, account] : accounts.chart.account_descriptions()) {
    if (!account.is_posting_account()) continue;
    Movement_and_balance figures;
    journal.movement_and_balance(accounts, Account_or_invoice_number(number), first_day, last_day, figures.movement,
                                 figures.balance);
    regular_.emplace_hint(regular_.end(), number, figures);
  }
}

Movement_and_balance Period_balances::of(const Account_description& account) const {
  if (account.is_posting_account()) {
    const auto found = regular_.find(account.number());
    return found == regular_.end() ? Movement_and_balance() : found->second;
  }
  Movement_and_balance sum;
  if (!account.is_sum_account()) return sum;
  for (auto member = regular_.lower_bound(account.sum_from());
       member != regular_.end() && member->first < account.number(); ++member) {
    sum.movement += member->second.movement;
    sum.balance += member->second.balance;
  }
  return sum;
}

}  // namespace valnor
