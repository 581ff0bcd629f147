/*
 * Checks customer_field_text, which replaces typed text with the customer's name when it matches a
 * shortcut or a name. The match ignores letter case and surrounding blanks. Text that matches
 * nobody comes back unchanged, blanks included.
 */
#include "talvero_engine/debtors/customer_field.h"

#include "talvero_engine/debtors/debtors_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::make_customer;

TEST(customer_field_test, a_shortcut_or_name_turns_into_the_customers_name) {
  Customer_register customers;
  customers.add_or_update(make_customer("u-1", "ærø", "Ærø Cykler ApS"), false);
  const std::pair<const char*, const char*> cases[] = {
      {" ÆRØ ", "Ærø Cykler ApS"},           // the shortcut, other case, blanks around
      {"ærø cykler aps", "Ærø Cykler ApS"},  // the name
      {"ærø c", "ærø c"},                    // names nobody: kept as typed
      {"", ""},
  };
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(customer_field_text(customers, typed), shown);
  }
  // Empty text never counts as an existing name or shortcut.
  EXPECT_FALSE(customers.name_or_shortcut_exists(""));
}

}  // namespace
}  // namespace valnor
