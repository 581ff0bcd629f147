#include "core/account_or_invoice_number.h"

#include <stdexcept>

#include "core/message_builder.h"

namespace valnor {

Account_or_invoice_number::Account_or_invoice_number(std::string_view text) noexcept {
  if (looks_like_invoice_number(text.data(), text.size())) {
    kind_ = invoice_kind;
    invoice_number_ = Invoice_number(text);
  } else {
    account_number_ = Account_number(text);
  }
}

std::ostream& operator<<(std::ostream& stream, const Account_or_invoice_number& number) {
  return stream << number.to_text();
}

std::string to_string(const Account_or_invoice_number& number) {
  return number.to_text();
}

Account_or_invoice_number parse_account_or_invoice_number(std::string_view text) {
  const Account_or_invoice_number number(text);
  if (!number.is_valid())
    throw std::runtime_error(Message_builder() << '"' << text << "\" er ikke et gyldigt konto- eller fakturanummer");
  return number;
}

}  // namespace valnor
