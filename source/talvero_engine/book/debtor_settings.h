#pragma once
// Whether a new book keeps accounts of its debtors, with the control account and the number
// of its first invoice.

#include "core/bounded_int.h"
#include "core/invoice_number.h"

namespace valnor {

struct Debtor_settings {
  bool used = false;
  // Unset while debtor accounting is off.
  Account_number debtor_account;
  Invoice_number next_invoice_number;
};

}  // namespace valnor
