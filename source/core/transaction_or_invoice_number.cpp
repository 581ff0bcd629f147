/*
 * Decides once, at construction, which kind of number a voucher text is, and writes it back
 * through to_text for both streams and to_string.
 */
#include "core/transaction_or_invoice_number.h"

namespace valnor {

Transaction_or_invoice_number::Transaction_or_invoice_number(std::string_view text) noexcept {
  // kind_ is set to invoice_kind only for text that looks_like_invoice_number accepts; any other
  // text is stored as a Transaction_number.
  if (looks_like_invoice_number(text.data(), text.size())) {
    kind_ = invoice_kind;
    invoice_number_ = Invoice_number(text);
  } else {
    transaction_number_ = Transaction_number(text);
  }
}

std::ostream& operator<<(std::ostream& stream, const Transaction_or_invoice_number& number) {
  return stream << number.to_text();
}

std::string to_string(const Transaction_or_invoice_number& number) {
  return number.to_text();
}

}  // namespace valnor
