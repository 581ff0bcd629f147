#include "core/invoice_number.h"

namespace valnor {

bool looks_like_invoice_number(const char* text, std::size_t length) noexcept {
  return length >= 2 && (text[0] == 'F' || text[0] == 'f') && text[1] >= '0' && text[1] <= '9';
}

std::string Invoice_number::to_text() const {
  return is_valid() ? "F" + detail::decimal_text(value()) : std::string();
}

}  // namespace valnor
