/*
 * Folds the voucher numbers of a set, taken in the set's order, into runs of consecutive numbers
 * of one kind, and serves them as table rows, one row per run. The constructor does all the work
 * once; row_count and cell only read series_ afterwards, and columns() gives the headings in the
 * order of the Column enumeration.
 */
#include "talvero_engine/ledger/transaction_number_series.h"

#include "core/checks.h"
#include "talvero_engine/book/book.h"

namespace valnor {

Transaction_number_series::Transaction_number_series(const Book& book)
    : Transaction_number_series(book.journal().used_voucher_numbers()) {}

Transaction_number_series::Transaction_number_series(const std::set<Transaction_or_invoice_number>& numbers) {
  for (const Transaction_or_invoice_number& number : numbers) {
    if (!series_.empty()) {
      Transaction_or_invoice_number& last = series_.back().second;
      // A run grows only when the kind matches and the number is one past the run's end, so 4, 5,
      // 6, 9 gives the rows 4–6 and 9–9.
      if (number.is_invoice() == last.is_invoice() && number.number() == last.number() + 1) {
        last = number;
        continue;
      }
    }
    series_.emplace_back(number, number);
  }
}

int Transaction_number_series::row_count() const { return static_cast<int>(series_.size()); }

Source_cell Transaction_number_series::cell(int row, int column) const {
  check_precondition(0 <= row && row < row_count() && 0 <= column && column < column_count(),
                     "Transaction_number_series::cell", "row and column within the counts");
  const auto& [first, last] = series_[static_cast<std::size_t>(row)];
  switch (column) {
    case first_column:
      return {first.to_text(), Cell_alignment::right};
    case last_column:
      return {last.to_text(), Cell_alignment::right};
    default:
      return {"", Cell_alignment::right};
  }
}

const std::vector<Source_column>& Transaction_number_series::columns() {
  static const std::vector<Source_column> named = {
      {"nummer", "fra", Cell_alignment::right, 8},
      {"nummer", "til", Cell_alignment::right, 8},
      {"", "", Cell_alignment::right, -1},
  };
  return named;
}

}  // namespace valnor
