#pragma once
// The list of invoices and credit notes with their open balances: the invoices view shows it
// in the order the user chose, and the account field's selection window lets the user pick
// an invoice from it. Its context menu leads from an invoice to its voucher files, its
// customer's account sheet and its customer.

#include "talvero_engine/debtors/invoice_rows.h"
#include "talvero_engine/records/invoice_overview.h"
#include "ui_toolkit/selection/selection_table_base.h"
#include "ui_toolkit/windows/callbacks.h"

#include <vector>

namespace valnor {

// The actions of the context menu; each must outlive the table, and one that is null is not
// offered.
struct Invoice_selection_table_setup {
  Callback* show_vouchers = nullptr;
  Callback* show_customer = nullptr;
  Callback* show_customer_account = nullptr;
};

class Invoice_selection_table : public Selection_table_base {
public:
  using Options = Invoice_selection_table_setup;

  // Empty until update gives it its rows.
  Invoice_selection_table(int x, int y, int w, int h, const Options& options);

  // Shows the rows in their order, with the cursor on the last row of the focus invoice, else
  // on the first row. The rows must outlive the table or the next update; null shows none.
  void update(const Invoice_rows* rows, const Invoice_number& focus);

  // The one selected row; an empty row (unset number, empty texts) for an empty list, and for
  // a list whose selection is not one row, which the log notes.
  Invoice_overview get_result() const;

  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;

private:
  const Invoice_rows* rows_ = nullptr;
  Options options_;
};

}  // namespace valnor
