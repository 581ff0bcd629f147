#pragma once
// The voucher field of a daybook line: a transaction number or an invoice number.

#include "core/number_or_invoice_number.h"

namespace valnor {

using Transaction_or_invoice_number = Number_or_invoice_number<Transaction_number>;

}  // namespace valnor
