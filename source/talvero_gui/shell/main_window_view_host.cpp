/*
 * Gives views access to the main window. The plain accessors forward to Talvero_main_window. Each
 * request for another view is queued with dispatch_later and carried out only if, when it runs, a
 * book is open and the view kind is offered.
 */
#include "talvero_gui/shell/main_window_view_host.h"

#include "talvero_gui/shell/talvero_main_window.h"
#include "ui_toolkit/dispatch/deferred_calls.h"

#include <utility>

namespace valnor {

Book& Main_window_view_host::book() { return window_.book(); }

Temporary_settings& Main_window_view_host::temporary_settings() { return window_.temporary_settings(); }

const Installation& Main_window_view_host::installation() const { return window_.installation(); }

const Erst_chart& Main_window_view_host::erst_chart() const { return window_.erst_chart(); }

Talvero_user_files& Main_window_view_host::user_files() { return window_.user_files(); }

View_contexts& Main_window_view_host::contexts() { return window_.contexts(); }

Transaction_or_invoice_number Main_window_view_host::voucher_to_show() const { return window_.voucher_to_show(); }
// copy_label makes FLTK keep its own copy, so title may be a temporary.
void Main_window_view_host::set_title(const std::string& title) { window_.copy_label(title.c_str()); }

void Main_window_view_host::show_later(Now_showing_type kind, std::function<void(Talvero_main_window&)> show) {
  // The lambda captures the window itself, not this host, so the queued call depends only on the
  // window still existing.
  Talvero_main_window& window = window_;
  dispatch_later([&window, kind, show = std::move(show)] {
    // Checked when the call runs, not at request time, because the book may have been closed or
    // the view withdrawn before the queued call runs.
    if (window.book().is_valid() && window.offers(kind)) show(window);
  });
}

void Main_window_view_host::show_account(Account_number account) {
  // Arguments are captured by value, since the call runs after this method has returned.
  show_later(Now_showing_type::account, [account](Talvero_main_window& window) { window.show_specific_account(account); });
}

void Main_window_view_host::show_daybook() {
  show_later(Now_showing_type::daybook, [](Talvero_main_window& window) { window.show_daybook(); });
}

void Main_window_view_host::show_journal(Transaction_or_invoice_number voucher) {
  show_later(Now_showing_type::journal, [voucher](Talvero_main_window& window) { window.show_journal(voucher); });
}

void Main_window_view_host::show_vouchers(Transaction_or_invoice_number voucher) {
  show_later(Now_showing_type::vouchers, [voucher](Talvero_main_window& window) { window.show_vouchers(voucher); });
}

void Main_window_view_host::show_invoice(Invoice_number invoice) {
  show_later(Now_showing_type::invoices,
             [invoice](Talvero_main_window& window) { window.show_specific_invoice(invoice); });
}

void Main_window_view_host::show_customer(std::string customer_id) {
  // The id, taken by value, is moved into the capture, which saves a second copy of the string.
  show_later(Now_showing_type::customers,
             [id = std::move(customer_id)](Talvero_main_window& window) { window.show_customer(id); });
}

void Main_window_view_host::show_customer_account_sheet(std::string customer_id) {
  show_later(Now_showing_type::customer_account_sheet, [id = std::move(customer_id)](Talvero_main_window& window) {
    window.show_specific_customer_account_sheet(id);
  });
}

void Main_window_view_host::show_invoices_of_customer(std::string customer_id) {
  show_later(Now_showing_type::invoices,
             [id = std::move(customer_id)](Talvero_main_window& window) { window.show_invoices_customer(id); });
}

}  // namespace valnor
