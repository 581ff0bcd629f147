/*
 * Builds the table over Invoice_item_rows, which read the dialogue's vector of lines. The owner
 * edits that vector and then calls update, which only tells the base table that the rows changed.
 * The context menu puts the line actions before the base table's own entries, and
 * single_selected_line gives the line those actions should work on.
 */
#include "talvero_gui/debtors/invoice_item_table.h"

namespace valnor {

Invoice_item_table::Invoice_item_table(int x, int y, int w, int h, const std::vector<Invoice_item>& lines,
                                       Callback* edit, Callback* move_up, Callback* remove)
    : General_display_table(x, y, w, h, Invoice_item_rows::column_total, Style::cell_cursor),
      rows_(lines),
      edit_(edit),
      move_up_(move_up),
      remove_(remove) {
  row_header(0);
  col_header(1);
  lay_out_columns(*this, Invoice_item_rows::columns(), Heading_lines::as_needed);
  show_rows(&rows_);
}

void Invoice_item_table::update() { rows_changed(); }

int Invoice_item_table::single_selected_line() const {
  const Table_selection selection = internal_get_selection();
  // Two or more rows, or a row with no column, give -1; one row across several columns counts as
  // one line.
  if (selection.rows() != 1 || selection.columns() < 1) return -1;
  // A row index outside 0 to row_count()-1 gives -1, so a caller may index the lines with any
  // result that is not -1.
  if (selection.row_begin < 0 || selection.row_begin >= rows_.row_count()) return -1;
  return selection.row_begin;
}

std::vector<Fl_Menu_Item> Invoice_item_table::context_menu_items(int row, int, int, const Table_selection&) {
  std::vector<Fl_Menu_Item> items;
  if (edit_) items.push_back(action_entry("&Redigér", edit_));
  // There is no "Ryk op" on row 0, because no line lies above it.
  if (move_up_ && row > 0) items.push_back(action_entry("Ryk &op", move_up_));
  if (remove_) items.push_back(action_entry("Sle&t", remove_));
  // The divider is set only when at least one line action was added, so with no actions the base
  // entries start the menu without a divider.
  if (!items.empty()) items.back().flags |= FL_MENU_DIVIDER;
  // The base entries are asked for with column and kind 0, and with the table's current selection
  // rather than the one passed in.
  for (const Fl_Menu_Item& own : General_display_table::context_menu_items(row, 0, 0, internal_get_selection()))
    items.push_back(own);
  return items;
}

}  // namespace valnor
