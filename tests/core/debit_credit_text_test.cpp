#include "core/debit_credit_text.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(debit_credit_text_test, names_the_side_and_writes_the_amount_without_sign) {
  struct Case {
    Money amount;
    const char* text;
  };
  const Case cases[] = {
      {Money(-1234.50), "K 1.234,50"},  // a credit balance
      {Money(0.05), "D 0,05"},          // at least "0,05"
      {Money(0), "0,00"},               // a valid zero has no side
      {Money(), ""},                    // no amount at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(debit_credit_prefix(c.amount), c.text);
    EXPECT_EQ(debit_credit_text(c.amount), c.text);
  }
  EXPECT_EQ(Money(-12.5).absolute_value(), Money(12.5));
  EXPECT_EQ(Money().absolute_value(), Money());
}

}  // namespace
}  // namespace valnor
