#pragma once
// The table of an account sheet: it shows the sheet's rows, keeps its cursor cell in the
// view's context, and offers the view's jumps from an entry in its context menu.

#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/ledger/account_sheet_rows.h"
#include "talvero_gui/ledger/ledger_table.h"

namespace valnor {

struct Account_sheet_context;

class Account_sheet_table : public Ledger_table {
public:
  // The columns are those of the rows' form of amounts, for the table's lifetime. The context
  // and the actions outlive the table; a null action is not offered.
  Account_sheet_table(int x, int y, int w, int h, Account_sheet_rows rows, Account_sheet_context& context,
                      Callback* related_entries, Callback* voucher_files);

  // Shows the rows, which must have the table's form of amounts, with the cursor on the
  // context's cell when the sheet has it, else on the first.
  void show(Account_sheet_rows rows);
  const Account_sheet_rows& rows() const { return rows_; }

  // The voucher of the cursor's row; unset on the opening balance row and in an empty sheet.
  Transaction_or_invoice_number transaction_number_at_cursor() const;

  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;
  void cursor_moved(int row, int column) override;

private:
  void place_cursor();

  Account_sheet_rows rows_;
  Account_sheet_context& context_;
  Callback* related_entries_;
  Callback* voucher_files_;
};

}  // namespace valnor
