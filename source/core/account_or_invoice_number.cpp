/*
 * Parses the posted journal's account field, turning a text that gives no valid number into a
 * runtime_error that quotes the text.
 */
#include "core/account_or_invoice_number.h"

#include <stdexcept>

#include "core/message_builder.h"

namespace valnor {

Account_or_invoice_number parse_account_or_invoice_number(std::string_view text) {
  const Account_or_invoice_number number(text);
  if (!number.is_valid())
    throw std::runtime_error(Message_builder() << '"' << text << "\" er ikke et gyldigt konto- eller fakturanummer");
  return number;
}

}  // namespace valnor
