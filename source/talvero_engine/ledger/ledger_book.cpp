/*
 * Gathers the book's journal, chart, vouchers, debtor account, name and period into one
 * Ledger_book, in the struct's member order.
 */
#include "talvero_engine/ledger/ledger_book.h"

#include "talvero_engine/book/book.h"

namespace valnor {

Ledger_book ledger_book(const Book& book) {
  return {book.journal(),
          book.chart_of_accounts(),
          book.vouchers(),
          book.get_debtor_account_number(),
          book.name(),
          book.start_date(),
          book.end_date()};
}

}  // namespace valnor
