#pragma once
// The opening entries of the next period's book: what a book's balances carry across the end
// of its period, as daybook lines that wait to be posted in the new book.

#include "core/simple_date.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_engine/records/invoice_list.h"

#include <vector>

namespace valnor {

class Book;

struct Opening_entries {
  // Voucher "1" on the new period's first day, no VAT code and no contra account; a debit
  // balance in "til (debet)", a credit balance in "fra (kredit)", unsigned.
  std::vector<Daybook_entry> daybook;
  // The invoices still open at the period's end, carried with all their fields.
  Invoice_list invoices;
};

// In this order: one line "overført" per asset or liability account with a balance, by
// account number, the debtor control account left out (its balance is carried invoice by
// invoice); one line "overført F<n>" on the invoice per invoice with an open balance; and the
// period's result on the carried result account, always, "0,00" in both columns when it is
// zero. Throws std::runtime_error "Primoposterne til det ny regnskab balancerer ikke! ..."
// with the imbalance when the lines do not balance, and the chart errors of the two result
// accounts.
Opening_entries opening_entries(const Book& closing, const Simple_date& start);

}  // namespace valnor
