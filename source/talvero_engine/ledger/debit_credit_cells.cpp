/*
 * Splits one amount into a debit cell and a credit cell; the flag decides only where a zero goes.
 */
#include "talvero_engine/ledger/debit_credit_cells.h"

namespace valnor {

Debit_credit_cells debit_credit_cells(const Money& amount, bool zero_as_debit) {
  if (!amount.is_valid()) return {};
  const std::string text = amount.to_text(false);
  if (amount.is_negative() || (amount.is_null() && !zero_as_debit)) return {"", text};
  return {text, ""};
}

}  // namespace valnor
