#pragma once
// The rows of the table that lists an invoice's lines in the invoice dialogues.

#include <vector>

#include "core/row_source.h"
#include "talvero_engine/invoicing/invoice_item.h"

namespace valnor {

// Four columns: the printed line text, the account ("<number>, <name>"), the VAT code
// (centred) and the total without VAT (right); a line of text only shows its text. The
// lines are read when a cell is asked for, so the table follows every change of the list.
class Invoice_item_rows : public Row_source {
public:
  static constexpr int text_column = 0;
  static constexpr int account_column = 1;
  static constexpr int vat_code_column = 2;
  static constexpr int amount_column = 3;
  static constexpr int column_total = 4;

  // The lines must outlive the rows.
  explicit Invoice_item_rows(const std::vector<Invoice_item>& lines) : lines_(lines) {}

  int row_count() const override;
  int column_count() const override { return column_total; }
  Source_cell cell(int row, int column) const override;

  // The columns in their order, as the invoice dialogues show and print them. The account's
  // name is read beside its number, so its column is as wide as a text's but fixed, and the
  // line's text alone takes the width left over.
  static const std::vector<Source_column>& columns();

private:
  const std::vector<Invoice_item>& lines_;
};

}  // namespace valnor
