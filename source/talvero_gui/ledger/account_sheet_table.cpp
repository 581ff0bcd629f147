/*
 * Shows account-sheet rows that it owns by value, and keeps the cursor cell in the view's shared
 * context in both directions. place_cursor reads the context after each show, and cursor_moved
 * writes it as the user moves. The columns are fixed at construction by the rows' form of amounts,
 * and show requires rows of that same form.
 */
#include "talvero_gui/ledger/account_sheet_table.h"

#include "core/checks.h"
#include "talvero_gui/shell/view_contexts.h"

#include <utility>

namespace valnor {

Account_sheet_table::Account_sheet_table(int x, int y, int w, int h, Account_sheet_rows rows,
                                         Account_sheet_context& context, Callback* related_entries,
                                         Callback* voucher_files)
    : Ledger_table(x, y, w, h, rows.columns()),
      rows_(std::move(rows)),
      context_(context),
      related_entries_(related_entries),
      voucher_files_(voucher_files) {
  // The member is passed, because the parameter has been moved from.
  show_rows(&rows_);
  place_cursor();
}

void Account_sheet_table::show(Account_sheet_rows rows) {
  // Rows with another form of amounts would not fit the columns made at construction.
  check_precondition(rows.signed_amounts() == rows_.signed_amounts(), "Account_sheet_table::show",
                     "rows.signed_amounts() == rows_.signed_amounts()");
  rows_ = std::move(rows);
  show_rows(&rows_);
  place_cursor();
}

void Account_sheet_table::place_cursor() {
  // A remembered cell outside the sheet, such as row 40 in a sheet of 10 rows, is reset to the
  // first cell.
  if (!rows_.contains(context_.cursor_row, context_.cursor_column)) {
    context_.cursor_row = 0;
    context_.cursor_column = 0;
  }
  // In an empty sheet no cursor is placed.
  if (rows_.row_count() > 0) cursor_to(context_.cursor_row, context_.cursor_column);
}

Transaction_or_invoice_number Account_sheet_table::transaction_number_at_cursor() const {
  const Table_position cursor = cursor_position();
  // The opening balance row gives an unset number.
  return rows_.transaction_number(cursor.row);
}

std::vector<Fl_Menu_Item> Account_sheet_table::context_menu_items(int, int, int, const Table_selection&) {
  std::vector<Action> actions;
  if (related_entries_) actions.push_back({"&Vis samhørende posteringer", related_entries_});
  if (voucher_files_) actions.push_back({"Vis &bilagsfiler", voucher_files_});
  return menu_with_copying(actions);
}

void Account_sheet_table::cursor_moved(int row, int column) {
  // Moves to a cell outside the rows leave the context unchanged.
  if (!rows_.contains(row, column)) return;
  context_.cursor_row = row;
  context_.cursor_column = column;
}

}  // namespace valnor
