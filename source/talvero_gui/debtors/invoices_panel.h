#pragma once
// The invoices view ("Fakturaer/Kreditnotaer"): the book's invoices and credit notes with
// their open balances, in one of five orders, the settled ones hidden unless the user asks
// for them. From the selected invoice the user goes to its voucher files, its customer's
// account sheet or its customer. The order, the switch and the invoice last selected stay in
// the host's contexts while other views are shown.

#include "talvero_engine/records/invoice_overview.h"
#include "ui_toolkit/widgets/dropdown_selector.h"
#include "ui_toolkit/windows/panel.h"

#include <memory>

class Fl_Check_Button;

namespace valnor {

class Book;
class Invoice_rows;
class Invoice_selection_table;
class View_host;
struct Invoices_panel_context;

class Invoices_panel : public Panel {
public:
  // Shows the invoices in the context's order, on its invoice.
  explicit Invoices_panel(View_host& host);
  // Remembers the selected invoice for the next visit.
  ~Invoices_panel() override;

  // The order and the switch become the context's; the rows are computed anew from the book,
  // with the cursor on the context's invoice and the focus in the table. Run on every change
  // of either.
  void refresh();
  // "Vis &bilag", "Vis &kundekonto", "Vis k&unde": the other view, for the selected row.
  void show_vouchers();
  void show_customer_account();
  void show_customer();

  void print() override;
  void focus_when_shown() override;

  Invoice_selection_table& table() const { return *table_; }
  Dropdown_selector<Invoice_order>& order_selector() const { return *order_; }
  Fl_Check_Button& settled_box() const { return *settled_box_; }

private:
  View_host& host_;
  Book& book_;
  Invoices_panel_context& context_;
  // Replaced whole at every refresh; the table draws from it.
  std::unique_ptr<Invoice_rows> rows_;
  Invoice_selection_table* table_ = nullptr;
  Dropdown_selector<Invoice_order>* order_ = nullptr;
  Fl_Check_Button* settled_box_ = nullptr;
};

}  // namespace valnor
