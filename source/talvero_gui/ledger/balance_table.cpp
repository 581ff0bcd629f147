/*
 * Shows the Balance_rows it holds in an optional and writes each cursor move into the panel's
 * shared context. When it is given new rows, it uses that context to put the cursor back. The
 * column count is fixed at construction from the options, and set_rows refuses rows of another
 * count. The show-account callback serves both activation and the context menu entry.
 */
#include "talvero_gui/ledger/balance_table.h"

#include "core/checks.h"
#include "talvero_gui/shell/view_contexts.h"

#include <utility>

namespace valnor {

Balance_table::Balance_table(int x, int y, int w, int h, const Balance_options& options,
                             Balance_panel_context& context, Callback& show_account)
    : General_display_table(x, y, w, h, static_cast<int>(Balance_rows::columns_for(options).size()),
                            Style::cell_cursor),
      context_(context),
      show_account_(show_account) {
  row_header(1);
  col_header(1);
  col_resize(1);
  // Columns can be resized but never narrower than one row's height; rows cannot be resized.
  col_resize_min(look().row_height);
  row_resize(0);
  lay_out_columns(*this, Balance_rows::columns_for(options), Heading_lines::always_two);
  on_activate = &show_account_;
}

Balance_table::~Balance_table() = default;

void Balance_table::set_rows(Balance_rows rows) {
  check_precondition(rows.column_count() == number_columns(), "Balance_table::set_rows",
                     "rows.column_count() == number_columns()");
  // Read first, because cursor moves made while the new rows are shown go through cursor_moved
  // into these same fields.
  const int noted_row = context_.cursor_row;
  const int noted_column = context_.cursor_column;
  rows_ = std::move(rows);
  show_rows(&*rows_);
  // With no rows, the cursor is not placed.
  if (rows_->row_count() == 0) return;
  // A remembered column the table no longer has, such as 5 in a table of 4, falls back to column
  // 0.
  const int column = noted_column >= 0 && noted_column < number_columns() ? noted_column : 0;
  cursor_to(rows_->row_for_account(context_.current_account, noted_row), column);
}

// Unset while no rows have been given.
Account_number Balance_table::account_at(int row) const { return rows_ ? rows_->account_at(row) : Account_number(); }

Account_number Balance_table::account_at_cursor() const { return account_at(cursor_position().row); }

std::vector<Fl_Menu_Item> Balance_table::context_menu_items(int row, int column, int kind,
                                                            const Table_selection& selection) {
  std::vector<Fl_Menu_Item> items = General_display_table::context_menu_items(row, column, kind, selection);
  // The action shows the cursor's account. A click inside a selection of several rows leaves
  // the cursor where it was, so the entry is offered only where it shows the row clicked.
  if (row != cursor_position().row || !account_at(row).is_valid()) return items;
  items.insert(items.begin(), action_entry("Vis &konto", &show_account_, 0, FL_MENU_DIVIDER));
  return items;
}

void Balance_table::cursor_moved(int row, int column) {
  context_.current_account = account_at(row);
  context_.cursor_row = row;
  context_.cursor_column = column;
}

}  // namespace valnor
