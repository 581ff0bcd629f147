/*
 * Lets the daybook's account column take an invoice as well as an account. Every check and
 * conversion first reads the text through the chart of accounts, told whether the book uses debtor
 * accounting. An invoice passes the check only when the book's invoice list holds it. Account
 * texts fall back to the base field's own conversions.
 */
#include "talvero_gui/daybook/account_or_invoice_number_input_field.h"

#include "core/checks.h"
#include "talvero_engine/book/book.h"
#include "talvero_gui/selection/select_account_or_invoice.h"

namespace valnor {

// The base field gets the book's chart, or null without a book; interpret, check, select and value
// all dereference book_, so they need a book.
Account_or_invoice_number_input_field::Account_or_invoice_number_input_field(int x, int y, int w, int h,
                                                                             const Book* book, Callback* callback)
    : Account_number_input_field(x, y, w, h, book ? &book->chart_of_accounts() : nullptr, callback), book_(book) {}

Account_or_invoice_number Account_or_invoice_number_input_field::interpret(const std::string& text) const {
  return book_->chart_of_accounts().account_or_invoice_number_from_text(text, book_->debtor_accounting_is_used());
}

bool Account_or_invoice_number_input_field::check(const std::string& text) const {
  const Account_or_invoice_number number = interpret(text);
  // A well-formed "F" number is not enough here: the invoice must also be in the book.
  if (number.is_invoice()) return number.is_valid() && book_->invoices().contains(number.invoice_number());
  return number.is_valid();
}

std::string Account_or_invoice_number_input_field::to_plain(const std::string& text) const {
  const Account_or_invoice_number number = interpret(text);
  if (!number.is_invoice()) return Account_number_input_field::to_plain(text);
  // An invoice number that fails the check keeps the user's own text rather than being normalised.
  return check(text) ? number.to_text() : text;
}

std::string Account_or_invoice_number_input_field::to_display(const std::string& text) const {
  const Account_or_invoice_number number = interpret(text);
  if (!number.is_invoice()) return Account_number_input_field::to_display(text);
  // Unlike to_plain, display only needs a well-formed invoice number, not one the book holds.
  return number.is_valid() ? number.to_text() : text;
}

void Account_or_invoice_number_input_field::select() {
  const Account_or_invoice_number chosen = select_account_or_invoice(*book_);
  if (chosen.is_valid()) {
    set_text(chosen.to_text());
    do_callback();
  }
  // The focus comes back whether or not the choice was cancelled.
  take_focus();
}

Account_or_invoice_number Account_or_invoice_number_input_field::value() const {
  // Built from the raw text, not through interpret.
  const Account_or_invoice_number number(get_text());
  if (number.is_invoice())
    return book_->invoices().contains(number.invoice_number()) ? number : Account_or_invoice_number();
  // The number comes from the chart's lookup of the account, not straight from the typed text.
  return Account_or_invoice_number(book_->chart_of_accounts().find_account(number).number());
}

}  // namespace valnor
