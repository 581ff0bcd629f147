#pragma once
// The movement of a period and the balance at its end of every account of a book, taken from
// the journal once, so that a view listing the whole chart with its sums reads each entry once
// instead of once for every sum that covers it.

#include "core/bounded_int.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "talvero_engine/records/account_description.h"

#include <map>

namespace valnor {

class Journal;
struct Book_accounts;

struct Movement_and_balance {
  // Entries dated from the first to the last day, both included.
  Money movement;
  // Entries dated up to the last day.
  Money balance;
};

// The figures of the journal's movement_and_balance, for the chart that the book accounts name:
// an amount is valid when at least one entry went into it, the debtor control account holds
// the entries of every invoice, and a sum account adds up the regular accounts from its
// sum-from number up to (not including) itself. A first day after the last day gives no
// movement and the balance at the end of the last day. Where an account's or a sum's figures do
// not fit an amount, std::range_error "Money: value too large" is thrown, as the journal does.
class Period_balances {
public:
  Period_balances(const Journal& journal, const Book_accounts& accounts, const Simple_date& first_day,
                  const Simple_date& last_day);

  // Of a regular or sum account; two amounts that are not valid for a text account and for an
  // account the chart did not hold.
  Movement_and_balance of(const Account_description& account) const;

private:
  // Regular accounts only, by number.
  std::map<Account_number, Movement_and_balance> regular_;
};

}  // namespace valnor
