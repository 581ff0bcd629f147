#pragma once
// What one account sheet shows: the account or invoice, the period and the form of the amounts.

#include "core/account_or_invoice_number.h"
#include "core/simple_date.h"

namespace valnor {

struct Account_sheet_scope {
  Account_or_invoice_number account;
  // Both ends belong to the period; the zero date leaves that end open.
  Simple_date from_date;
  Simple_date to_date;
  // One signed amount column and one signed balance, instead of debit and credit columns.
  bool signed_amounts = false;

  friend bool operator==(const Account_sheet_scope&, const Account_sheet_scope&) = default;
};

}  // namespace valnor
