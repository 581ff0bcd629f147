#pragma once
// The table of the journal view: the journal's rows in the view's order, the cursor's entry
// kept in the view's context, and the jumps from an entry in its context menu.

#include "core/account_or_invoice_number.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/ledger/journal_rows.h"
#include "talvero_gui/ledger/ledger_table.h"

#include <optional>

namespace valnor {

struct Journal_panel_context;

class Journal_table : public Ledger_table {
public:
  // The columns are those of the rows' form of amounts, for the table's lifetime. The context
  // and the three actions outlive the table.
  Journal_table(int x, int y, int w, int h, Journal_rows rows, Journal_panel_context& context,
                Callback* voucher_files, Callback* show_account, Callback* show_invoice);

  Journal_rows& rows() { return rows_; }
  const Journal_rows& rows() const { return rows_; }

  // Shows the rows as they stand now with the cursor on the context's entry: the first of
  // its voucher when the view was opened on one (asked once only), else the entry it was on
  // before, else the first row.
  void fill();

  // The row of the selection's first cell; none in an empty table.
  std::optional<int> selected_row() const;
  // The voucher of the selected row; unset when nothing is selected.
  Transaction_or_invoice_number transaction_number_of_selection() const;

  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;
  void cursor_moved(int row, int column) override;

private:
  void remember_entry(int row);

  Journal_rows rows_;
  Journal_panel_context& context_;
  Callback* voucher_files_;
  Callback* show_account_;
  Callback* show_invoice_;
};

}  // namespace valnor
