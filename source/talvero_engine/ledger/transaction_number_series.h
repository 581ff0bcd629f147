#pragma once
// The voucher numbers a book's journal uses, folded into series of consecutive numbers: one
// row per series with its first and its last number.

#include "core/row_source.h"
#include "core/transaction_or_invoice_number.h"

#include <set>
#include <utility>
#include <vector>

namespace valnor {

class Book;

class Transaction_number_series : public Row_source {
public:
  // "nummer" / "fra", "nummer" / "til", and an empty column that takes the width left over.
  enum Column { first_column, last_column, filler_column };

  // The numbers the book's journal entries carry. The daybook's numbers are not among them
  // until they are posted.
  explicit Transaction_number_series(const Book& book);
  // A series runs while each number is one more than the one before and of the same kind, so
  // the transaction numbers never run on into the invoice numbers.
  explicit Transaction_number_series(const std::set<Transaction_or_invoice_number>& numbers);

  int row_count() const override;
  int column_count() const override { return filler_column + 1; }
  // Right-aligned; "F" before an invoice number.
  Source_cell cell(int row, int column) const override;

  // The columns in their order, as the view shows and prints them.
  static const std::vector<Source_column>& columns();

private:
  std::vector<std::pair<Transaction_or_invoice_number, Transaction_or_invoice_number>> series_;
};

}  // namespace valnor
