/*
 * Shows the book's chart of accounts in a single-row table, keeps the view's current account in
 * step with the cursor, and builds a context menu from the chart editor's entries. populate takes
 * a fresh copy of the rows, points the table at it and places the cursor. cursor_moved writes each
 * cursor row's account back into the shared current account. context_menu_items asks the editor
 * for its entries, keeps them in menu_ and maps each entry's action onto one of the view's
 * callbacks.
 */
#include "talvero_gui/ledger/layout_panel_table.h"

#include "talvero_engine/book/book.h"

namespace valnor {

// The table has columns up to and including the balance column, one more than the multi-account
// selection table.
Layout_panel_table::Layout_panel_table(int x, int y, int w, int h, Book& book, Account_number& current_account,
                                       const Layout_actions& actions)
    : General_display_table(x, y, w, h, Chart_of_accounts_rows::balance_column + 1, Style::single_row),
      book_(book),
      current_account_(current_account),
      actions_(actions),
      rows_(book.chart_of_accounts(), &book) {
  row_header(0);
  col_header(1);
  lay_out_columns(*this, Chart_of_accounts_rows::columns(), Heading_lines::as_needed);
}

Layout_panel_table::~Layout_panel_table() = default;

void Layout_panel_table::populate(Account_number focus) {
  // The rows are a copy of the chart, so they are taken anew after every change.
  rows_ = Chart_of_accounts_rows(book_.chart_of_accounts(), &book_);
  show_rows(&rows_);
  // row_from gives a negative row when no account from the number on exists; then the current
  // account is tried, and if that fails too the cursor stays where show_rows left it.
  int row = rows_.row_from(focus);
  if (row < 0) row = rows_.row_from(current_account_);
  if (row >= 0) cursor_to(row, 0);
  // Called directly so the current account is written from whatever row the cursor ends on;
  // skipped on an empty table, which has no row.
  if (number_rows() > 0) cursor_moved(cursor_position().row, 0);
}

Account_number Layout_panel_table::get_result() const {
  const int row = cursor_position().row;
  // An empty chart or a cursor outside the rows gives a default Account_number.
  if (row < 0 || row >= rows_.row_count()) return {};
  return rows_.account(row).number();
}

void Layout_panel_table::cursor_moved(int row, int) {
  if (0 <= row && row < rows_.row_count()) current_account_ = rows_.account(row).number();
}

// delete_account, and any value the switch does not list, end in the return below.
Callback* Layout_panel_table::action_of(Chart_action action) const {
  switch (action) {
    case Chart_action::show_account: return actions_.show_account;
    case Chart_action::edit_account: return actions_.edit_account;
    case Chart_action::new_account: return actions_.new_account;
    case Chart_action::delete_account: break;
  }
  return actions_.delete_account;
}

std::vector<Fl_Menu_Item> Layout_panel_table::context_menu_items(int row, int column, int kind,
                                                                 const Table_selection& selection) {
  // A row outside the chart asks the editor for the menu of a default account number.
  const Account_number account = 0 <= row && row < rows_.row_count() ? rows_.account(row).number() : Account_number();
  // Kept as a member so the labels passed on through c_str() stay valid while the menu is shown;
  // each call replaces them.
  menu_ = Chart_editor(book_).context_menu(account);
  std::vector<Fl_Menu_Item> items;
  for (const Chart_menu_entry& entry : menu_)
    items.push_back(action_entry(entry.label.c_str(), action_of(entry.action), entry.delete_key ? FL_Delete : 0,
                                 entry.divider_after ? FL_MENU_DIVIDER : 0));
  // The base table's own entries follow the chart entries.
  for (const Fl_Menu_Item& item : General_display_table::context_menu_items(row, column, kind, selection))
    items.push_back(item);
  return items;
}

}  // namespace valnor
