#pragma once
// What the account field of a daybook line opens: the choice of an account, and in a book
// with invoices the choice of an invoice too.

#include "core/account_or_invoice_number.h"

namespace valnor {

class Book;

// With debtor accounting on and at least one invoice, the window "Vælg konto eller
// fakturanummer" of the accounts that take postings and the invoices; otherwise those
// accounts in the window "Vælg konto". An account entry with an unset number when the user
// cancelled or chose neither.
Account_or_invoice_number select_account_or_invoice(const Book& book);

}  // namespace valnor
