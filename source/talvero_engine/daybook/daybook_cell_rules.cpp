/*
 * Looks up a daybook line's account text and voucher number in the book, and compares its date
 * with today, to give the VAT code the account brings or the role the table draws the cell with.
 */
#include "talvero_engine/daybook/daybook_cell_rules.h"

#include "core/bounded_int.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/book/book.h"

namespace valnor {

std::string vat_code_brought_by(const Book& book, const std::string& account_text) {
  const Account_description named = book.chart_of_accounts().find_account_by_text(account_text);
  return named.is_valid() ? named.vat_code() : std::string();
}

Cell_role text_role(const Book& book, const std::string& voucher_text) {
  const Transaction_number number(voucher_text);
  if (number.is_valid() && book.daybook_vouchers().count(Transaction_or_invoice_number(number)) > 0)
    return Cell_role::marked;
  return Cell_role::normal;
}

Cell_role date_role(const std::string& date_text, Simple_date today) {
  // Text that does not read as a date becomes the zero date, which does not compare as after
  // today, so such text keeps the normal role.
  return Simple_date::parse_or_zero(date_text) > today ? Cell_role::inverted : Cell_role::normal;
}

}  // namespace valnor
