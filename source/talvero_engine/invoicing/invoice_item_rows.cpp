/*
 * Serves an invoice's lines to a table view as cells, each a text with its alignment. It reads the
 * referenced line list anew on every call, so the view follows edits to the list. columns() gives
 * the matching headers and widths.
 */
#include "talvero_engine/invoicing/invoice_item_rows.h"

#include "core/checks.h"
#include "core/money.h"
#include "talvero_engine/book/book_lookups.h"

namespace valnor {

int Invoice_item_rows::row_count() const { return static_cast<int>(lines_.size()); }

Source_cell Invoice_item_rows::cell(int row, int column) const {
  // Row or column indexes outside the table are refused by the precondition check before any line
  // is read.
  check_precondition(row >= 0 && row < row_count() && column >= 0 && column < column_count(),
                     "Invoice_item_rows::cell", "row and column within the table");
  const Invoice_item& line = lines_[static_cast<std::size_t>(row)];
  switch (column) {
    case text_column: return {line.line_text(), Cell_alignment::left};
    case account_column: return {account_number_and_name(line.account), Cell_alignment::left};
    case vat_code_column: return {line.product.momskode, Cell_alignment::centre};
    // The amount column (3) falls to the default branch; the precondition keeps any other column
    // number out.
    default: return {line.line_total.to_signed_text(), Cell_alignment::right};
  }
}

const std::vector<Source_column>& Invoice_item_rows::columns() {
  static const std::vector<Source_column> named = {
      {"", "tekst", Cell_alignment::left, -25},
      {"", "konto", Cell_alignment::left, 25},
      {"moms-", "kode", Cell_alignment::centre, 5},
      {"beløb", "u/moms", Cell_alignment::right, longest_amount_chars()},
  };
  return named;
}

}  // namespace valnor
