/*
 * Shows an engine Product_rows in a selection table, keeping a copy of its options whose rows
 * pointer each update replaces. Selected rows are read back through the same pointer, and the
 * context menu is built from the options' read-only flag and callbacks.
 */
#include "talvero_gui/debtors/products_table.h"

#include "ui_toolkit/tables/general_display_table.h"

namespace valnor {

Products_table::Products_table(int x, int y, int w, int h, const Options& options)
    : Selection_table_base(x, y, w, h, Product_rows::column_total, options.style), options_(options) {
  row_header(0);
  col_header(1);
  lay_out_columns(*this, Product_rows::columns(), Heading_lines::as_needed);
  set_auto_fit_column(Product_rows::genvej);
  set_key_column(Product_rows::genvej);
  update(options.rows, {});
}

void Products_table::update(const Product_rows* rows, const std::string& focus_uuid) {
  options_.rows = rows;
  draw_rows_from(rows);
  sync_fltk_rows();
  // Null rows and an identity not found both give row 0.
  const std::optional<int> focus_row = rows ? rows->row_of(focus_uuid) : std::nullopt;
  cursor_to(focus_row.value_or(0), 0);
  redraw();
}

std::vector<Product> Products_table::selected_products() const {
  const Table_selection s = internal_get_selection();
  // No rows or an empty selection returns no products.
  if (!options_.rows || s.rows() == 0) return {};
  // row_end is one past the selected block, so rows 2 to 4 selected give row_begin 2, row_end 5
  // and products(2, 4).
  return options_.rows->products(s.row_begin, s.row_end - 1);
}

std::vector<Fl_Menu_Item> Products_table::context_menu_items(int, int, int, const Table_selection&) {
  std::vector<Fl_Menu_Item> items;
  if (!options_.read_only) {
    if (options_.edit) items.push_back(action_entry("&Redigér vare", options_.edit));
    if (options_.delete_selected) items.push_back(action_entry("&Slet vare", options_.delete_selected));
    // The divider goes under the last action, and only when an action was added.
    if (!items.empty()) items.back().flags |= FL_MENU_DIVIDER;
  }
  items.push_back(menu_entry(Menu_entry::copy));
  items.push_back(menu_entry(Menu_entry::copy_all));
  return items;
}

}  // namespace valnor
