#pragma once
// One prepared posting line, as the posting check turns daybook lines into postings.

#include "core/account_or_invoice_number.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "core/transaction_or_invoice_number.h"

#include <string>

namespace valnor {

struct Posting {
  // A transaction number, or the invoice number for the lines of an invoice.
  Transaction_or_invoice_number transaction;
  Simple_date date;
  std::string text;
  Account_or_invoice_number account;
  // Positive for a debit, negative for a credit.
  Money amount;
};

}  // namespace valnor
