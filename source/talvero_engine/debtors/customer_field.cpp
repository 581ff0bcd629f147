/*
 * Turns a typed customer text into the named customer's name, or returns the text unchanged.
 */
#include "talvero_engine/debtors/customer_field.h"

namespace valnor {

std::string customer_field_text(const Customer_register& customers, std::string_view typed) {
  const Customer customer = customers.get_by_name_or_shortcut(typed);
  return customer.is_valid() ? customer.navn : std::string(typed);
}

}  // namespace valnor
