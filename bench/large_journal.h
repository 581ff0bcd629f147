#pragma once
// The journal of a busy book for the benchmarks that post into one: 100,000 entries.

#include <string>
#include <vector>

#include "talvero_engine/book/journal.h"

namespace valnor::bench {

// 50,000 transactions of two entries, a day's posted together through the 180 days after the
// first day: transaction t (from 0) puts 100 + t % 5000 kroner on debit_account(t) and takes
// them from credit_account.
template <class Debit_account>
Journal large_journal(const Simple_date& first_day, Debit_account debit_account, Account_number credit_account) {
  constexpr int transactions = 50'000;
  constexpr int days = 180;
  Journal journal;
  std::vector<Posted_daybook_entry> posted;
  int transaction = 0;
  for (int day = 1; day <= days; ++day) {
    std::vector<Posting> postings;
    const Simple_date date = add_days(first_day, day);
    for (; transaction < transactions * day / days; ++transaction) {
      const Money amount(100 + transaction % 5000);
      const Transaction_number voucher(transaction + 1);
      postings.push_back(Posting{voucher, date, "Bilag " + std::to_string(transaction + 1),
                                 debit_account(transaction), amount});
      postings.push_back(Posting{voucher, date, "Betaling", credit_account, -amount});
    }
    journal.add([&](const Journal&) { return postings; }, {}, posted);
  }
  return journal;
}

}  // namespace valnor::bench
