/*
 * Builds a dialogue with two tables in one place, accounts and invoices with balances, shows one
 * at a time, and writes the choice into the caller's result. The result is reset to a default
 * account number at construction, so closing without accepting leaves that value. switch_to moves
 * the other table into the shown one's geometry and makes it the resizable one; accept reads
 * whichever table is shown, from OK or from activation in either table, and hides the window.
 */
#include "talvero_gui/selection/account_or_invoice_selection_window.h"

#include "talvero_engine/book/book.h"
#include "talvero_gui/selection/account_selection_table.h"
#include "talvero_gui/selection/invoice_selection_table.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"

namespace valnor {

Account_or_invoice_selection_window::Account_or_invoice_selection_window(const Book& book,
                                                                         Account_or_invoice_number* result)
    : Dialogue_window(ui_style().dialogue_width, ui_style().dialogue_height, true, "Vælg konto eller fakturanummer",
                      -1.0),
      result_(result),
      invoices_(book.get_invoices_with_balances()) {
  *result_ = Account_or_invoice_number(Account_number());
  Callback& accept_call = hold_callback([this] { accept(); });
  const Ui_style& style = ui_style();
  const Area& area = inner_area();
  const int table_height = area.h - style.button_row_height;

  invoice_table_ = add_widget<Invoice_selection_table>(area.x, area.y, area.w, table_height,
                                                       Invoice_selection_table_setup{});
  // The table is given the address of invoices_, which the window holds for its whole life.
  invoice_table_->update(&invoices_, Invoice_number());
  invoice_table_->on_activate = &accept_call;
  // The invoice table starts hidden in the same area as the account table.
  invoice_table_->hide();

  Account_selection_options options;
  options.chart = &book.chart_of_accounts();
  // The table is given the address of a member, so the focus account outlives the table.
  options.focus_account = &focus_account_;
  account_table_ = add_widget<Account_selection_table>(area.x, area.y, area.w, table_height, options);
  account_table_->on_activate = &accept_call;
  shown_table_ = account_table_;
  // Only the shown table is resizable; the hidden one keeps its old size until switch_to copies
  // the shown one's geometry.
  resizable(account_table_);

  Place button_place;
  Button_group* buttons = create_bottom_button_row(area, button_place);
  create<Button>(&button_place, style.width_15, style.widget_height, "Vis &Konti",
                 &hold_callback([this] { show_accounts(); }));
  create<Button>(&button_place, style.width_15, style.widget_height, "Vis &Fakturaer",
                 &hold_callback([this] { show_invoices(); }));
  create<Cancel_button>(&button_place, style.width_15, style.widget_height, cancel_caption,
                        &hold_callback([this] { hide(); }));
  create<OK_button>(&button_place, style.width_15, style.widget_height, &accept_call);
  buttons->end();
  end();
}

void Account_or_invoice_selection_window::show() {
  Dialogue_window::show();
  // Focus goes to whichever table is shown, after the window itself is shown.
  shown_table_->take_focus();
}

bool Account_or_invoice_selection_window::showing_invoices() const { return shown_table_ == invoice_table_; }

void Account_or_invoice_selection_window::show_accounts() { switch_to(*account_table_); }

void Account_or_invoice_selection_window::show_invoices() { switch_to(*invoice_table_); }

void Account_or_invoice_selection_window::switch_to(Fl_Widget& table) {
  // Asking for the table already shown does nothing.
  if (shown_table_ == &table) return;
  // Geometry is copied before the swap because the hidden table did not follow the window's
  // resizes.
  table.resize(shown_table_->x(), shown_table_->y(), shown_table_->w(), shown_table_->h());
  shown_table_->hide();
  table.show();
  resizable(table);
  shown_table_ = &table;
  table.take_focus();
}

void Account_or_invoice_selection_window::accept() {
  // The result is an account or an invoice number depending on which table is shown at accept
  // time.
  if (showing_invoices())
    *result_ = Account_or_invoice_number(invoice_table_->get_result().number);
  else
    *result_ = Account_or_invoice_number(account_table_->get_result());
  hide();
}

}  // namespace valnor
