#pragma once
// The journal view ("Posteringsjournal"): every posted entry in one of five orders, with
// debit and credit columns or one signed amount, and the jumps from an entry to its voucher
// files, its account sheet and its invoice. The order, the form of the amounts and the entry
// under the cursor live in the host's journal context, so the view comes back as it was left.

#include "talvero_engine/ledger/journal_order.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/dropdown_selector.h"
#include "ui_toolkit/windows/panel.h"

namespace valnor {

class Book;
class Journal_table;
class View_host;
struct Journal_panel_context;

class Journal_panel : public Panel {
public:
  // Built in the host's client area on the host's book and journal context, which outlive
  // the panel.
  explicit Journal_panel(View_host& host);
  ~Journal_panel() override;

  void print() override;
  void focus_when_shown() override;

  // Shows the rows in the chosen order and form, the cursor on the entry it was on.
  void update_view();
  void show_voucher_files();
  // The account's sheet, or for an invoice number the invoice.
  void show_account();
  // The invoice when the voucher is one.
  void show_invoice();

  Journal_table& table() const { return *table_; }
  Dropdown_selector<Journal_order>& order_selector() const { return *order_selector_; }
  FLButton<Fl_Check_Button>& signed_box() const { return *signed_box_; }

private:
  void build_table(int x, int y, int w, int h);
  void build_controls(int x, int y);

  View_host& host_;
  Book& book_;
  Journal_panel_context& context_;
  Callback& voucher_files_call_;
  Callback& show_account_call_;
  Callback& show_invoice_call_;
  Journal_table* table_ = nullptr;
  Dropdown_selector<Journal_order>* order_selector_ = nullptr;
  FLButton<Fl_Check_Button>* signed_box_ = nullptr;
};

}  // namespace valnor
