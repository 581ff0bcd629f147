#pragma once
// What a view may reach of the window that shows it: the open book and the settings, the
// contexts the views keep between two showings, and the way to the other views. The main
// window is the program's one host; a view's tests give the view a small host of their own
// and build it in a bare window.

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/invoice_number.h"
#include "core/transaction_or_invoice_number.h"

#include <string>

namespace valnor {

class Book;
class Erst_chart;
class Installation;
class Talvero_user_files;
struct Temporary_settings;
struct View_contexts;

class View_host {
public:
  // Everything here outlives every view the host shows.
  virtual Book& book() = 0;
  virtual Temporary_settings& temporary_settings() = 0;
  virtual const Installation& installation() const = 0;
  // The authority's standard chart, read once from the installation.
  virtual const Erst_chart& erst_chart() const = 0;
  virtual Talvero_user_files& user_files() = 0;
  virtual View_contexts& contexts() = 0;
  // The voucher the posted voucher files were last asked for; unset when all of them were.
  virtual Transaction_or_invoice_number voucher_to_show() const = 0;
  // The main window's title, for a view whose title follows what it shows.
  virtual void set_title(const std::string& title) = 0;

  // The way to another view. The asking view is replaced only once the event that asked
  // has been handled, so a view may ask from its own handlers; a view that is not offered
  // is not shown.
  // The account's sheet over the book's whole period.
  virtual void show_account(Account_number account) = 0;
  // The daybook, built anew.
  virtual void show_daybook() = 0;
  // The journal at the voucher's first entry; an unset number shows it as it was left.
  virtual void show_journal(Transaction_or_invoice_number voucher) = 0;
  // The posted voucher files of the voucher; an unset number shows all of them.
  virtual void show_vouchers(Transaction_or_invoice_number voucher) = 0;
  // The invoices in number order, on the invoice, settled ones shown.
  virtual void show_invoice(Invoice_number invoice) = 0;
  // The customers view on the customer.
  virtual void show_customer(std::string customer_id) = 0;
  // The customer's account sheet.
  virtual void show_customer_account_sheet(std::string customer_id) = 0;
  // The customer's invoices, on the first open one.
  virtual void show_invoices_of_customer(std::string customer_id) = 0;

protected:
  ~View_host() = default;
};

}  // namespace valnor
