#include "talvero_gui/selection/select_account_or_invoice.h"

#include "talvero_engine/book/book.h"
#include "talvero_gui/selection/select_account.h"

namespace valnor {

Account_or_invoice_number select_account_or_invoice(const Book& book) {
  Account_selection_options options;
  options.chart = &book.chart_of_accounts();
  return Account_or_invoice_number(select_account("Vælg konto", options));
}

}  // namespace valnor
