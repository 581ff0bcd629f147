#pragma once
// Invoice numbers, written "F" followed by the number.

#include "core/bounded_int.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace valnor {

// True for "F" or "f" directly followed by a digit. Only the first two bytes are looked at,
// so "F-1" and " F1" are not invoice texts. Inline, as every number field of a book file asks.
inline bool looks_like_invoice_number(const char* text, std::size_t length) noexcept {
  return length >= 2 && (text[0] == 'F' || text[0] == 'f') && text[1] >= '0' && text[1] <= '9';
}

class Invoice_number : public bounded_int<1, 9999999, 0> {
public:
  Invoice_number() = default;
  explicit Invoice_number(std::int64_t value) noexcept : bounded_int(value) {}
  // "F17", "f17" and "17" all give 17.
  explicit Invoice_number(std::string_view text) noexcept : bounded_int(without_invoice_letter(text)) {}

  std::string to_text() const override;

private:
  static std::string_view without_invoice_letter(std::string_view text) noexcept {
    return looks_like_invoice_number(text.data(), text.size()) ? text.substr(1) : text;
  }
};

// The number after this one; unset after the last number and after an unset one.
inline Invoice_number successor(const Invoice_number& number) noexcept {
  return number.is_valid() ? Invoice_number(number.value() + 1) : Invoice_number();
}

}  // namespace valnor
