/*
 * Shows Posted_voucher_files read-only in a cell-cursor table with column headings and no row
 * headings. The rows object supplies the columns, the starting cursor and the records of a row
 * range, and is told of every cursor move so that its context keeps it.
 */
#include "talvero_gui/vouchers/vouchers_table.h"

namespace valnor {

// The name column is the last one, so there is one column more than its index.
Vouchers_table::Vouchers_table(int x, int y, int w, int h, const Vouchers& vouchers, Vouchers_panel_context& context,
                               const Transaction_or_invoice_number& number, Callback* show,
                               Callback* export_selected)
    : General_display_table(x, y, w, h, Posted_voucher_files::name_column + 1, Style::cell_cursor),
      files_(vouchers, context, number),
      show_(show),
      export_selected_(export_selected) {
  col_header(1);
  row_header(0);
  lay_out_columns(*this, Posted_voucher_files::columns(), Heading_lines::as_needed);
  // Activating a row, by double click too, runs the same call as "Vis fil".
  on_activate = show_;
  show_rows(&files_);
  // An empty table has no cursor to place or report.
  if (number_rows() == 0) return;
  if (const std::optional<Posted_voucher_files::Cursor_cell> cell = files_.cursor_after_update()) {
    cursor_to(cell->row, cell->column);
  } else {
    // The voucher asked for has no file: the cursor stays where it is, and its row, not the
    // one of an earlier visit, is the one "Vis fil" opens.
    const Table_position cursor = cursor_position();
    files_.cursor_moved(cursor.row, cursor.column);
  }
}

Vouchers_table::~Vouchers_table() = default;

std::set<Voucher_record> Vouchers_table::selected_records() const {
  // With no rows there is no selection to read, so the set is empty.
  if (number_rows() == 0) return {};
  const Table_selection selection = internal_get_selection();
  return files_.records(selection.row_begin, selection.row_end);
}

std::vector<Fl_Menu_Item> Vouchers_table::context_menu_items(int, int, int, const Table_selection& selection) {
  // The label is singular when exactly one row is selected.
  const char* export_label = selection.rows() == 1 ? "&Eksportér fil" : "&Eksportér valgte filer";
  return {action_entry("&Vis fil", show_), action_entry(export_label, export_selected_, 0, FL_MENU_DIVIDER),
          menu_entry(Menu_entry::select_all), menu_entry(Menu_entry::copy)};
}

void Vouchers_table::cursor_moved(int row, int column) { files_.cursor_moved(row, column); }

bool Vouchers_table::print_key() {
  Printable_table_base::print();
  return true;
}

}  // namespace valnor
