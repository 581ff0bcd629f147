/*
 * Keeps a pointer to invoice rows computed by the engine and draws them. update swaps the rows,
 * brings the widget's row count in line and moves the cursor. get_result reads the overview of the
 * single selected row back from the same rows. The context menu offers only the actions set in the
 * options, followed by the copy entries.
 */
#include "talvero_gui/selection/invoice_selection_table.h"

#include "core/logging.h"
#include "ui_toolkit/tables/general_display_table.h"

#include <string>

namespace valnor {

Invoice_selection_table::Invoice_selection_table(int x, int y, int w, int h, const Options& options)
    : Selection_table_base(x, y, w, h, Invoice_rows::column_total, Style::single_row), options_(options) {
  row_header(0);
  col_header(1);
  lay_out_columns(*this, Invoice_rows::columns(), Heading_lines::as_needed);
  set_auto_fit_column(Invoice_rows::kunde);
  share_width_by_content();
}

void Invoice_selection_table::update(const Invoice_rows* rows, const Invoice_number& focus) {
  rows_ = rows;
  draw_rows_from(rows);
  // This follows draw_rows_from so the widget's row count matches the new rows before the cursor
  // is placed.
  sync_fltk_rows();
  const std::optional<int> focus_row = rows ? rows->row_of(focus) : std::nullopt;
  // Without rows, or when the focus invoice is not among them, the cursor goes to row 0.
  cursor_to(focus_row.value_or(0), 0);
  redraw();
}

Invoice_overview Invoice_selection_table::get_result() const {
  // An empty list has nothing to select; that is no fault.
  if (number_rows() == 0) return {};
  const Table_selection s = internal_get_selection();
  // Only a selection of exactly one row maps to an overview, taken by that row's index in the
  // stored rows.
  if (rows_ && s.rows() == 1) return rows_->overview(s.row_begin);
  logging::log_error() << "Invoice_selection_table::get_result, unexpected selection rb " << s.row_begin << ", re "
                       << s.row_end << ", rows " << number_rows();
  return {};
}

std::vector<Fl_Menu_Item> Invoice_selection_table::context_menu_items(int, int, int, const Table_selection&) {
  std::vector<Fl_Menu_Item> items;
  if (options_.show_vouchers) items.push_back(action_entry("Vis &bilag", options_.show_vouchers));
  if (options_.show_customer_account)
    items.push_back(action_entry("Vis &kundekonto", options_.show_customer_account));
  if (options_.show_customer) items.push_back(action_entry("Vis k&unde", options_.show_customer));
  // The line goes under the last action entry, separating the actions from the copy entries; with
  // no actions there is no line.
  if (!items.empty()) items.back().flags |= FL_MENU_DIVIDER;
  items.push_back(menu_entry(Menu_entry::copy));
  items.push_back(menu_entry(Menu_entry::copy_all));
  return items;
}

}  // namespace valnor
