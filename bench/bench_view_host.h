#pragma once
// The host of a view that a benchmark builds alone in a window, as the main window would build
// it: the view reaches the book, its settings and the views' contexts, and its requests for
// other views go nowhere, since only the view itself is measured.

#include "talvero_engine/data_folder/installation.h"
#include "talvero_engine/records/erst_chart.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"

#include <string>

namespace valnor::bench {

class Bench_view_host : public View_host {
public:
  // Everything given must outlive the host and the views it shows.
  Bench_view_host(Book& book, Temporary_settings& settings, Talvero_user_files& user_files,
                  const Installation& installation)
      : book_(book), settings_(settings), user_files_(user_files), installation_(installation) {}

  Book& book() override { return book_; }
  Temporary_settings& temporary_settings() override { return settings_; }
  const Installation& installation() const override { return installation_; }
  const Erst_chart& erst_chart() const override { return erst_chart_; }
  Talvero_user_files& user_files() override { return user_files_; }
  View_contexts& contexts() override { return contexts_; }
  Transaction_or_invoice_number voucher_to_show() const override { return {}; }
  void set_title(const std::string&) override {}

  void show_account(Account_number) override {}
  void show_daybook() override {}
  void show_journal(Transaction_or_invoice_number) override {}
  void show_vouchers(Transaction_or_invoice_number) override {}
  void show_invoice(Invoice_number) override {}
  void show_customer(std::string) override {}
  void show_customer_account_sheet(std::string) override {}
  void show_invoices_of_customer(std::string) override {}

private:
  Book& book_;
  Temporary_settings& settings_;
  Talvero_user_files& user_files_;
  const Installation& installation_;
  // Empty: no measured view maps to the authority's chart.
  Erst_chart erst_chart_;
  View_contexts contexts_;
};

}  // namespace valnor::bench
