#pragma once
// The main window as its views' host: what the views reach of it, and their requests for
// another view, each carried out once the event that asked has been handled.

#include "talvero_gui/shell/now_showing_type.h"
#include "talvero_gui/shell/view_host.h"

#include <functional>

namespace valnor {

class Talvero_main_window;

class Main_window_view_host : public View_host {
public:
  // The window outlives its host.
  explicit Main_window_view_host(Talvero_main_window& window) : window_(window) {}

  Book& book() override;
  Temporary_settings& temporary_settings() override;
  const Installation& installation() const override;
  const Erst_chart& erst_chart() const override;
  Talvero_user_files& user_files() override;
  View_contexts& contexts() override;
  Transaction_or_invoice_number voucher_to_show() const override;
  void set_title(const std::string& title) override;

  void show_account(Account_number account) override;
  void show_daybook() override;
  void show_journal(Transaction_or_invoice_number voucher) override;
  void show_vouchers(Transaction_or_invoice_number voucher) override;
  void show_invoice(Invoice_number invoice) override;
  void show_customer(std::string customer_id) override;
  void show_customer_account_sheet(std::string customer_id) override;
  void show_invoices_of_customer(std::string customer_id) override;

private:
  // Runs the showing once the current event has been handled, provided a book is still open
  // and the kind of view is offered.
  void show_later(Now_showing_type kind, std::function<void(Talvero_main_window& window)> show);

  Talvero_main_window& window_;
};

}  // namespace valnor
