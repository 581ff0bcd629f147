#pragma once
// What the account field of a daybook line opens: the choice of an account (the debtor views
// add the choice of an invoice).

#include "core/account_or_invoice_number.h"

namespace valnor {

class Book;

// An account of the book's chart that takes postings, chosen in the window "Vælg konto"; an
// account entry with an unset number when the user cancelled.
Account_or_invoice_number select_account_or_invoice(const Book& book);

}  // namespace valnor
