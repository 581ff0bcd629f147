#pragma once
// The table of an invoice's lines in the invoice dialogues: the printed text of each line,
// its account, VAT code and amount without VAT, with the line operations in its context menu.

#include "talvero_engine/invoicing/invoice_item_rows.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/windows/callbacks.h"

#include <vector>

namespace valnor {

class Invoice_item_table : public General_display_table {
public:
  // The lines belong to the dialogue and must outlive the table; so must the three actions
  // of the context menu, each offered only when it is not null.
  Invoice_item_table(int x, int y, int w, int h, const std::vector<Invoice_item>& lines, Callback* edit,
                     Callback* move_up, Callback* remove);

  // The lines changed: the rows follow them.
  void update();

  // The index of the one line selected; -1 unless exactly one row is.
  int single_selected_line() const;

  // "&Redigér", "Ryk &op" (not on the first row) and "Sle&t", a divider, then the table's own
  // entries.
  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;

private:
  Invoice_item_rows rows_;
  Callback* edit_;
  Callback* move_up_;
  Callback* remove_;
};

}  // namespace valnor
