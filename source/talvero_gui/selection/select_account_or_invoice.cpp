/*
 * Picks which window the account field opens, by whether the book uses debtor accounting and
 * already has invoices.
 */
#include "talvero_gui/selection/select_account_or_invoice.h"

#include "talvero_engine/book/book.h"
#include "talvero_gui/selection/account_or_invoice_selection_window.h"
#include "talvero_gui/selection/select_account.h"
#include "ui_toolkit/windows/modal_run.h"

namespace valnor {

Account_or_invoice_number select_account_or_invoice(const Book& book) {
  // Both conditions are needed: with debtor accounting on but no invoices, the plain account
  // window opens.
  if (book.debtor_accounting_is_used() && !book.invoices().empty()) {
    Account_or_invoice_number result;
    Modal_scope scope;
    Account_or_invoice_selection_window window(book, &result);
    run_modal(window);
    return result;
  }
  // Default options give the postable style, with no highlight or focus variable.
  Account_selection_options options;
  options.chart = &book.chart_of_accounts();
  return Account_or_invoice_number(select_account("Vælg konto", options));
}

}  // namespace valnor
