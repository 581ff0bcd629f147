#pragma once
// The list of customers with their balances: the customers view's table, with the actions of
// its context menu, and the list of the customer selection window, read-only and without
// actions. Its rows are the engine's customer list, in the Danish order of the shortcuts.

#include "talvero_engine/debtors/customer_rows.h"
#include "ui_toolkit/selection/selection_table_base.h"
#include "ui_toolkit/windows/callbacks.h"

#include <vector>

namespace valnor {

struct Customer_table_options {
  // The rows first shown; they must outlive the table or the next show_customers, and have
  // the five or twelve columns the table is made with. Null: none.
  const Customer_rows* rows = nullptr;
  // The columns: five, or with all fields twelve.
  bool show_all = false;
  // Nothing that changes a customer is offered.
  bool read_only = true;
  // The actions of the context menu; each must outlive the table, and one that is null is
  // not offered.
  Callback* view = nullptr;
  Callback* edit = nullptr;
  Callback* delete_selected = nullptr;
  Callback* show_invoices = nullptr;
  Callback* show_account_sheet = nullptr;
  // cell_cursor in the customers view, single_row in the selection window.
  Expanding_input_table::Style style = Expanding_input_table::Style::single_row;
};

class Customer_table : public Selection_table_base {
public:
  using Options = Customer_table_options;

  // Typing a letter moves to the first customer whose shortcut starts with it; "navn" takes
  // the width the other columns leave. The cursor starts on the first row.
  Customer_table(int x, int y, int w, int h, const Options& options);

  // Shows the rows, with the cursor on the row (the first when there is no such row). The rows
  // are as options.rows.
  void show_customers(const Customer_rows* rows, int row);

  // Copies of the customers of the selected rows, in row order; none without rows.
  std::vector<Customer> get_result() const;

  // With one row selected the actions on a customer, with several the deletion of all of them
  // (unless read-only), then "Kopiér" and "Kopiér alt".
  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;

private:
  Options options_;
};

}  // namespace valnor
