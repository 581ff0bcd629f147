/*
 * Writes a set invoice number as "F" and its digits, for example 17 as "F17", and an unset one as
 * empty text.
 */
#include "core/invoice_number.h"

namespace valnor {

std::string Invoice_number::to_text() const {
  return is_valid() ? "F" + detail::decimal_text(value()) : std::string();
}

}  // namespace valnor
