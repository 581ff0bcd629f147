/*
 * Shows rows of Customer_rows in a selection table whose column count is fixed at construction:
 * five, or twelve with all fields. show_customers swaps in new rows and places the cursor, and
 * get_result maps the selected row range back to customers through the same rows. The context menu
 * offers only the actions given as non-null callbacks in the options, always ending with the two
 * copy entries.
 */
#include "talvero_gui/debtors/customer_table.h"

#include "core/checks.h"
#include "talvero_gui/selection/listed_columns.h"

#include <string>

namespace valnor {

namespace {

// In the order of Customer_rows' columns.
constexpr Column_look columns[Customer_rows::full_column_count] = {
    {FL_ALIGN_LEFT, Column_kind::shortcut}, {FL_ALIGN_LEFT, Column_kind::customer_name},
    {FL_ALIGN_LEFT, Column_kind::email},    {FL_ALIGN_LEFT, Column_kind::telephone},
    {FL_ALIGN_RIGHT, Column_kind::balance}, {FL_ALIGN_LEFT, Column_kind::address},
    {FL_ALIGN_LEFT, Column_kind::address},  {FL_ALIGN_LEFT, Column_kind::address},
    {FL_ALIGN_LEFT, Column_kind::address},  {FL_ALIGN_LEFT, Column_kind::cvr},
    {FL_ALIGN_LEFT, Column_kind::text},     {FL_ALIGN_LEFT, Column_kind::text}};

// The count is fixed when the table is made, so rows handed over later must have the same number
// of columns, as show_customers checks.
int column_count(bool show_all) {
  return show_all ? Customer_rows::full_column_count : Customer_rows::short_column_count;
}

}  // namespace

Customer_table::Customer_table(int x, int y, int w, int h, const Options& options)
    : Selection_table_base(x, y, w, h, column_count(options.show_all), options.style), options_(options) {
  // No row headers, but one row of column headings, taken from Customer_rows::heading through
  // set_listed_columns.
  row_header(0);
  col_header(1);
  set_listed_columns(*this, &Customer_rows::heading, columns);
  set_auto_fit_column(Customer_rows::navn);
  // A balance is mostly short and a name long; with all fields there are more columns than room.
  share_width_by_content();
  set_key_column(Customer_rows::genvej);
  show_customers(options.rows, 0);
}

void Customer_table::show_customers(const Customer_rows* rows, int row) {
  // Null rows are allowed and show an empty table; otherwise rows built for the other column set
  // would not fit the columns the table has.
  check_precondition(!rows || rows->column_count() == number_columns(), "Customer_table::show_customers",
                     "rows->column_count() == number_columns()");
  options_.rows = rows;
  draw_rows_from(rows);
  sync_fltk_rows();
  // A row outside the shown rows falls back to the first: with 3 rows, a row of 7 or of -1 puts
  // the cursor on row 0.
  cursor_to(0 <= row && row < number_rows() ? row : 0, 0);
  redraw();
}

std::vector<Customer> Customer_table::get_result() const {
  const Table_selection s = internal_get_selection();
  // Without rows, or with nothing selected, there is nothing to map back to customers.
  if (!options_.rows || s.rows() == 0) return {};
  // The selection's end is one past its last row, while customers takes both ends inclusive:
  // row_begin 2 and row_end 5 ask for customers 2 to 4.
  return options_.rows->customers(s.row_begin, s.row_end - 1);
}

std::vector<Fl_Menu_Item> Customer_table::context_menu_items(int, int, int, const Table_selection& selection) {
  std::vector<Fl_Menu_Item> items;
  // An action whose callback is null is simply not offered, so each menu lists only what the panel
  // wired up.
  const auto offer = [&](Callback* action, const char* label, int shortcut) {
    if (action) items.push_back(action_entry(label, action, shortcut));
  };
  if (selection.rows() == 1) {
    offer(options_.show_account_sheet, "Vis kundek&onto", 0);
    offer(options_.show_invoices, "Vis fak&turaer", 0);
    offer(options_.view, "Vis &kunde", 0);
    if (!options_.read_only) {
      offer(options_.edit, "&Redigér kunde", 0);
      offer(options_.delete_selected, "Slet kunde (DEL)", FL_Delete);
      // The divider sits under the last offered action to set it apart from the copy entries; in a
      // read-only table no divider is added.
      if (!items.empty()) items.back().flags |= FL_MENU_DIVIDER;
    }
  } else if (selection.rows() > 1 && !options_.read_only && options_.delete_selected) {
    offer(options_.delete_selected, "Slet valgte kunder (DEL)", FL_Delete);
    items.back().flags |= FL_MENU_DIVIDER;
  }
  items.push_back(menu_entry(Menu_entry::copy));
  items.push_back(menu_entry(Menu_entry::copy_all));
  return items;
}

}  // namespace valnor
