#pragma once
// What the customer field makes of a typed text: the customer it names by shortcut or name,
// whatever the letter case and the blanks around it.

#include <string>
#include <string_view>

#include "talvero_engine/records/customer_register.h"

namespace valnor {

// The customer's name when the text names a customer, so that a typed shortcut turns into
// the name; otherwise the text as typed. Whether it names one, and which, the register's
// name_or_shortcut_exists and get_by_name_or_shortcut tell.
std::string customer_field_text(const Customer_register& customers, std::string_view typed);

}  // namespace valnor
