/*
 * Builds account descriptions along two paths. The constructor serves accounts the program
 * defines. account_from_row serves rows read from the chart file; as a friend it fills the private
 * fields directly and applies its own checks. account_to_row writes the eight fields in the order
 * account_from_row reads them.
 */
#include "talvero_engine/records/account_description.h"

#include <stdexcept>

#include "core/message_builder.h"

namespace valnor {

namespace {

// Accounts reach the book file through the CSV writer. A text that would come back changed
// on the next load (trimmed, cut, cleaned) is refused here, where the user can still fix it,
// instead of being altered behind the user's back.
void refuse_text_that_would_change(const char* field, const std::string& text) {
  // An empty problem text means the field reads back unchanged; any other text is the reason, and
  // it goes into the message.
  const std::string problem = csv::field_round_trip_problem(text, csv::options{';', true});
  if (!problem.empty())
    throw std::runtime_error(Message_builder() << field << " kan ikke gemmes i kontoplanen: " << problem);
}

}  // namespace

Account_number parse_account_number(const std::string& text) {
  const Account_number number(text);
  if (!number.is_valid())
    throw std::runtime_error(Message_builder() << "\"" << text << "\" er ikke et gyldigt kontonummer");
  return number;
}

Erst_account_number parse_erst_account_number(const std::string& text) {
  // An empty field is accepted before any number is built, so only non-empty text can fail.
  if (text.empty()) return Erst_account_number();
  const Erst_account_number number(text);
  if (!number.is_valid())
    throw std::runtime_error(Message_builder() << "\"" << text << "\" er ikke et gyldigt ERST-kontonummer");
  return number;
}

Account_description::Account_description(Account_number number, const std::string& name, Account_type type,
                                         const std::string& shortcut, const std::string& vat_code,
                                         Account_number sum_from, bool show_balance,
                                         Erst_account_number erst_account_number)
    : number_(number),
      name_(name),
      type_(type),
      shortcut_(shortcut),
      vat_code_(vat_code),
      sum_from_(sum_from),
      show_balance_(show_balance && is_regular_account_type(type)),
      erst_account_number_(erst_account_number) {
  // The checks run in this order, and the first one broken throws. The initializer has already
  // cleared the show-balance flag for non-regular types, so that flag needs no check.
  if (!number_.is_valid()) throw std::runtime_error("Ugyldigt kontonummer");
  if (name_.empty()) throw std::runtime_error("Kontonavn mangler");
  if (!shortcut_.empty() && type_ == Account_type::text)
    throw std::runtime_error("Genvej kan ikke angives for Tekst konti");
  // A set sum-from is allowed only on a sum account and must lie below it. For example, sum
  // account 5000 may take sum-from 1000, but not 5000 or 6000.
  if (sum_from_.is_valid()) {
    if (!is_sum_account()) throw std::runtime_error("Sum-fra kan kun angives for sumkonti");
    if (!(sum_from_ < number_)) throw std::runtime_error("Sum-fra er ikke lavere end kontonummeret for Sumkontoen");
  } else if (is_sum_account()) {
    throw std::runtime_error("Sumkonto mangler sum-fra kontonummer");
  }
  refuse_text_that_would_change("Kontonavn", name_);
  refuse_text_that_would_change("Genvej", shortcut_);
  refuse_text_that_would_change("Momskode", vat_code_);
}

bool Account_description::is_operating_account() const {
  return type_ == Account_type::income || type_ == Account_type::expense;
}

bool Account_description::is_status_account() const {
  return type_ == Account_type::asset || type_ == Account_type::liability;
}

// Expense and asset sums share their members' side, and the sum check counts as debit. Income,
// liability, their sums and text accounts give false.
bool Account_description::is_debit_side() const {
  switch (type_) {
    case Account_type::expense:
    case Account_type::asset:
    case Account_type::expense_sum:
    case Account_type::asset_sum:
    case Account_type::sum_check:
      return true;
    default:
      return false;
  }
}

// Missing trailing fields read as empty. A short row still loads with no shortcut, no VAT code, no
// ERST number and show-balance off, if the rules below allow it.
Account_description account_from_row(const csv::Row& row) {
  Account_description account;
  account.number_ = parse_account_number(csv::field_or_empty(row, 0));
  account.name_ = csv::field_or_empty(row, 1);
  account.type_ = parse_account_type(csv::field_or_empty(row, 2));
  account.shortcut_ = csv::field_or_empty(row, 3);
  account.vat_code_ = csv::field_or_empty(row, 4);
  // Any non-empty text in this field turns the flag on, not only the "x" that account_to_row
  // writes.
  account.show_balance_ = !csv::field_or_empty(row, 6).empty();
  account.erst_account_number_ = parse_erst_account_number(csv::field_or_empty(row, 7));

  const Account_type type = account.type_;
  if (account.name_.empty()) throw std::runtime_error("Kontonavn mangler");
  if (!account.shortcut_.empty() && type == Account_type::text)
    throw std::runtime_error("Genvej kan ikke angives for Tekst konti");
  if (!account.vat_code_.empty() && !account.is_operating_account())
    throw std::runtime_error("Momskode kan kun angives for indtægts- og omkostningskonti");
  if (account.erst_account_number_.is_valid() && !is_regular_account_type(type))
    throw std::runtime_error("ERST kontonummer kan kun angives for regulære konti (ikke sum/tekst konti)");
  // Other kinds of account may carry a leftover sum-from; it means nothing there and is dropped.
  if (account.is_sum_account()) {
    // Sum-from is read only for sum accounts, so field 5 of any other row is never parsed, and a
    // bad text there is ignored.
    account.sum_from_ = Account_number(csv::field_or_empty(row, 5));
    if (!account.sum_from_.is_valid()) throw std::runtime_error("Ugyldigt eller manglende sum-fra felt for sumkonto");
    if (!(account.sum_from_ < account.number_))
      throw std::runtime_error("Sum-fra er ikke lavere end kontonummeret for Sumkontoen");
  }
  // Cleared after the checks, so a sum or text row with a mark in the show-balance field still
  // loads.
  if (!is_regular_account_type(type)) account.show_balance_ = false;
  return account;
}

csv::Row account_to_row(const Account_description& account) {
  return {
      account.number().to_text(),
      account.name(),
      account_type_text(account.type(), false),
      account.shortcut(),
      account.vat_code(),
      account.is_sum_account() ? account.sum_from().to_text() : std::string(),
      account.show_balance() ? "x" : "",
      account.erst_account_number().to_text(),
  };
}

}  // namespace valnor
