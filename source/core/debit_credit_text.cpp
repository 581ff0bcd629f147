/*
 * Puts the side letter before the amount's unsigned text.
 */
#include "core/debit_credit_text.h"

namespace valnor {

std::string debit_credit_prefix(const Money& amount) {
  const char* side = amount.amount() > 0 ? "D " : amount.amount() < 0 ? "K " : "";
  return side + amount.to_text(false);
}

}  // namespace valnor
