#pragma once
// The large books of the journal and ledger-view benchmarks: a chart of numbered accounts of the
// four regular types, and a journal of two-entry transactions spread evenly over a year.

#include <string>
#include <vector>

#include "talvero_engine/book/journal.h"
#include "talvero_engine/records/chart_of_accounts.h"

namespace valnor::bench {

// `count` accounts numbered from `first`, the i-th named "Konto <i>" and of type i % 4
// (income, expense, asset, liability in turn), none with a standard account.
inline Chart_of_accounts numbered_chart(int first, int count) {
  Chart_of_accounts chart;
  for (int i = 0; i < count; ++i)
    chart.add_account(Account_description(Account_number(first + i), "Konto " + std::to_string(i),
                                          static_cast<Account_type>(i % 4), "", "", Account_number(), false,
                                          Erst_account_number()));
  return chart;
}

// `transactions` transactions over the 366 days from the first day, as evenly as they divide,
// each day's posted together as a book that posts its daybook every day has them. The
// transaction numbered t (from 0) is made by `add(t, date, postings)`, which appends its
// balancing postings.
template <class Add_transaction>
Journal spread_journal(const Simple_date& first_day, int transactions, Add_transaction add) {
  constexpr int days = 366;
  Journal journal;
  std::vector<Posted_daybook_entry> posted;
  int transaction = 0;
  for (int day = 0; day < days && transaction < transactions; ++day) {
    std::vector<Posting> postings;
    const Simple_date date = add_days(first_day, day);
    const int today = (transactions - transaction + (days - day) - 1) / (days - day);
    for (int i = 0; i < today; ++i, ++transaction) add(transaction, date, postings);
    journal.add([&](const Journal&) { return postings; }, {}, posted);
  }
  return journal;
}

}  // namespace valnor::bench
