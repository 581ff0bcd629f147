#pragma once
// The large book of the ledger-view benchmarks: 600 accounts and a journal of 200,000 entries
// over a year.

#include <random>
#include <string>
#include <vector>

#include "spread_journal.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/ledger/ledger_book.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/vouchers/vouchers.h"

namespace valnor::bench {

inline constexpr int account_count = 600;
inline constexpr int first_account = 1000;
inline constexpr int transaction_count = 100'000;  // two entries each

inline const Simple_date first_day(2024, 1, 1);
inline const Simple_date last_day(2024, 12, 31);

// Every other transaction has account 1000 on one side, so it has 50,000 entries; the other
// side is one of the accounts with entries, every third account having none. One transaction in
// twenty is an invoice.
class Large_book {
public:
  Large_book() : chart_(numbered_chart(first_account, account_count)) {
    std::mt19937 random(20240101);
    std::uniform_int_distribution<int> other(1, account_count - 1);
    std::uniform_int_distribution<int> ore(-10'000'000, 10'000'000);
    journal_ = spread_journal(first_day, transaction_count, [&](int transaction, const Simple_date& date,
                                                                std::vector<Posting>& postings) {
      const Money amount = Money(ore(random) / 100.0);
      int account = other(random);
      if (account % 3 == 0) ++account;
      const Transaction_or_invoice_number voucher =
          transaction % 20 == 0 ? Transaction_or_invoice_number(Invoice_number(transaction + 1))
                                : Transaction_or_invoice_number(Transaction_number(transaction + 1));
      const Account_or_invoice_number side = transaction % 2 == 0 ? Account_or_invoice_number(Account_number(first_account))
                                             : transaction % 20 == 1 ? Account_or_invoice_number(Invoice_number(transaction))
                                                                     : Account_or_invoice_number(Account_number(first_account + other(random)));
      postings.push_back(Posting{voucher, date, "Bilag " + std::to_string(transaction + 1) + " vedr. indkøb", side, amount});
      postings.push_back(Posting{voucher, date, "Modpost", Account_number(first_account + account), -amount});
    });
  }

  Ledger_book book() const {
    return {journal_, chart_, vouchers_, Account_number(), "Stort regnskab", first_day, last_day};
  }

private:
  Chart_of_accounts chart_;
  Journal journal_;
  Vouchers vouchers_;
};

inline const Large_book& large_book() {
  static const Large_book shared;
  return shared;
}

}  // namespace valnor::bench
