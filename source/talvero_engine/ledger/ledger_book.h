#pragma once
// What the ledger views read of an open book: its journal, chart, posted voucher files, name
// and period, and which account stands for every invoice.

#include "core/bounded_int.h"
#include "core/simple_date.h"
#include "talvero_engine/book/journal.h"

#include <string>

namespace valnor {

class Book;
class Chart_of_accounts;
class Vouchers;

// Refers to the book's records: the book must outlive it, and the rows made from it hold its
// journal, which must not change under them (a posting replaces the book's journal, and the
// views then make their rows anew).
struct Ledger_book {
  const Journal& journal;
  const Chart_of_accounts& chart;
  const Vouchers& vouchers;
  // Unset while debtor accounting is off.
  Account_number debtor_account;
  std::string name;
  Simple_date first_day;
  Simple_date last_day;

  Book_accounts accounts() const { return {chart, debtor_account}; }
};

Ledger_book ledger_book(const Book& book);

}  // namespace valnor
