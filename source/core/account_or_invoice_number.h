#pragma once
// The account field of a daybook line: an account number or an invoice number.

#include "core/number_or_invoice_number.h"

#include <string>

namespace valnor {

using Account_or_invoice_number = Number_or_invoice_number<Account_number>;

// For the account column of the posted journal, where a text that gives no number is a damaged
// file: throws std::runtime_error "\"<text>\" er ikke et gyldigt konto- eller fakturanummer".
Account_or_invoice_number parse_account_or_invoice_number(std::string_view text);

}  // namespace valnor
