#pragma once
// The table of the result-and-balance view: the rows the engine computes for the view's
// options, the cursor brought back to the account the user left it on, and the account sheet
// of a regular account offered from its row.

#include "talvero_engine/ledger/balance_rows.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/windows/callbacks.h"

#include <optional>
#include <vector>

namespace valnor {

struct Balance_panel_context;

class Balance_table : public General_display_table {
public:
  // Empty, with the columns of the options. The context keeps the cursor's account, row and
  // column between two showings; the action opens the sheet of the account under the cursor
  // ("Vis &konto", a double click). Both outlive the table.
  Balance_table(int x, int y, int w, int h, const Balance_options& options, Balance_panel_context& context,
                Callback& show_account);
  ~Balance_table() override;

  // Shows the rows, which have the table's columns, with the cursor on the first row of the
  // remembered account or the one after it, else on the remembered row.
  void set_rows(Balance_rows rows);

  // The regular account of the cursor's row; unset on a sum, a heading, a blank line, and
  // while no rows are shown.
  Account_number account_at_cursor() const;

  // "Vis &konto" leads the menu on a regular account's row when the cursor stands in it.
  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;
  // Remembers the account, row and column of the cursor in the context.
  void cursor_moved(int row, int column) override;

private:
  Account_number account_at(int row) const;

  std::optional<Balance_rows> rows_;
  Balance_panel_context& context_;
  Callback& show_account_;
};

}  // namespace valnor
