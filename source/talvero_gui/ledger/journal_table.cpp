/*
 * The journal view's table owns its Journal_rows and writes to the panel's context. Both fill and
 * each cursor move store the cursor's entry, its sequence number and account, in the context. A
 * voucher number set in the context is honoured by one fill and then cleared. The context menu
 * offers the panel's jump callbacks that fit the clicked row.
 */
#include "talvero_gui/ledger/journal_table.h"

#include "talvero_gui/shell/view_contexts.h"

#include <utility>

namespace valnor {

Journal_table::Journal_table(int x, int y, int w, int h, Journal_rows rows, Journal_panel_context& context,
                             Callback* voucher_files, Callback* show_account, Callback* show_invoice)
    : Ledger_table(x, y, w, h, rows.columns()),
      rows_(std::move(rows)),
      context_(context),
      voucher_files_(voucher_files),
      show_account_(show_account),
      show_invoice_(show_invoice) {}

void Journal_table::fill() {
  // The row is looked up before the voucher number is cleared. Clearing it makes later fills fall
  // back on the remembered sequence number.
  const int row = rows_.cursor_row(context_.voucher_number, context_.sequence_number);
  context_.voucher_number = Transaction_or_invoice_number();
  show_rows(&rows_);
  // An empty journal has no row to put the cursor on or to remember.
  if (rows_.row_count() == 0) return;
  cursor_to(row, 0);
  // The next order puts the cursor on this entry too, even if the user never moves it.
  remember_entry(row);
}

std::optional<int> Journal_table::selected_row() const {
  const int row = internal_get_selection().row_begin;
  // A row outside 0 to row_count - 1, as happens in an empty table, gives no row.
  if (row < 0 || row >= rows_.row_count()) return std::nullopt;
  return row;
}

Transaction_or_invoice_number Journal_table::transaction_number_of_selection() const {
  const std::optional<int> row = selected_row();
  return row ? rows_.transaction_number(*row) : Transaction_or_invoice_number();
}

std::vector<Fl_Menu_Item> Journal_table::context_menu_items(int row, int, int, const Table_selection&) {
  std::vector<Action> actions{{"&Bilagsfiler", voucher_files_}};
  if (row >= 0 && row < rows_.row_count()) {
    const Account_or_invoice_number account = rows_.account(row);
    // The invoice jump is offered when either the row's account or its voucher is an invoice
    // number.
    if (account.is_invoice() || rows_.transaction_number(row).is_invoice())
      actions.push_back({"Vis f&aktura", show_invoice_});
    if (account.is_account() && account.is_valid()) actions.push_back({"Vis &konto", show_account_});
  }
  return menu_with_copying(actions);
}

void Journal_table::cursor_moved(int row, int) {
  if (row >= 0 && row < rows_.row_count()) remember_entry(row);
}

void Journal_table::remember_entry(int row) {
  context_.sequence_number = rows_.sequence_number(row);
  context_.account = rows_.account(row);
}

}  // namespace valnor
