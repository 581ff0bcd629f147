/*
 * Turns the typed request into a fixed period and the list of accounts to print, then makes each
 * sheet's headings and rows only when asked, from a copy of the book and the shared period with
 * the account filled in. Errors in the dates stop construction before any account is looked at.
 */
#include "talvero_engine/ledger/account_sheets_printout.h"

#include "core/logging.h"
#include "talvero_engine/records/chart_of_accounts.h"

#include <stdexcept>

namespace valnor {

Account_sheets_printout::Account_sheets_printout(const Ledger_book& book, const Account_sheets_request& request)
    : book_(book) {
  period_.from_date = Simple_date::try_parse(request.from_date);
  period_.to_date = Simple_date::try_parse(request.to_date);
  period_.signed_amounts = request.signed_amounts;
  if (!period_.from_date.is_valid()) throw std::runtime_error("\"Fra dato\" er ikke valid");
  if (!period_.to_date.is_valid()) throw std::runtime_error("\"Til dato\" er ikke valid");
  // The sheets of a period that ends before it starts would show an opening balance alone.
  if (period_.from_date > period_.to_date) throw std::runtime_error("\"Fra dato\" er ikke valid");

  // An unset first account lies below every account, an unset last one (0) below them too.
  const Account_or_invoice_number from = book_.chart.find_account_by_text(request.from_account).number();
  const Account_number to = book_.chart.find_account_by_text(request.to_account).number();
  for (const auto& [number, account] : book_.chart.account_descriptions()) {
    logging::log_debug() << "print account sheet " << number.to_text();
    // The lower bound compares as account-or-invoice numbers, the upper bound as plain values.
    if (Account_or_invoice_number(number) < from || number.value() > to.value()) continue;
    // Entries of any date count, so an account whose entries all lie after the period still gets a
    // sheet, one with no rows.
    if (!book_.journal.has_entries(book_.accounts(), number)) {
      logging::log_debug() << "print account sheet " << number.to_text() << " skipped";
      continue;
    }
    logging::log_debug() << "print account sheet " << number.to_text() << " printing";
    accounts_.push_back(number);
  }
}

std::vector<std::string> Account_sheets_printout::headings(Account_number account) const {
  return account_sheet_headings(book_.name, book_.chart.find_account(account), period_);
}

Account_sheet_rows Account_sheets_printout::rows(Account_number account) const {
  Account_sheet_scope scope = period_;
  scope.account = account;
  // The rows are built anew on each call.
  return Account_sheet_rows(book_, scope);
}

}  // namespace valnor
