#include "core/invoice_number.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "core/message_builder.h"

namespace valnor {
namespace {

TEST(invoice_number_test, reads_with_or_without_the_letter) {
  struct Case {
    std::string text;
    bool valid;
    std::int64_t value;
  };
  const Case cases[] = {
      {"F1", true, 1},                  // upper-case letter
      {"f1", true, 1},                  // lower-case letter
      {"1", true, 1},                   // bare number
      {"F9999999", true, 9999999},      // largest invoice number
      {"F117abc", true, 117},           // rest after the digits ignored, as for every number
      {"F0", false, 0},                 // below the range
      {"F10000000", false, 0},          // above the range
      {"F", false, 0},                  // letter alone
      {"f", false, 0},                  // letter alone
      {"F-1", false, 0},                // no digit after the letter: the whole text is read
      {" F1", false, 0},                // a blank in front hides the letter
      {"FF1", false, 0},                // only one letter is skipped
      {"G1", false, 0},                 // another letter
      {"F99999999999999999999", false, 0},  // beyond 64 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Invoice_number number(c.text);
    EXPECT_EQ(number.is_valid(), c.valid);
    EXPECT_EQ(number.value(), c.value);
  }
  EXPECT_FALSE(Invoice_number(10000000).is_valid());
}

TEST(invoice_number_test, detection_looks_at_the_first_two_bytes_only) {
  EXPECT_TRUE(looks_like_invoice_number("F0", 2));
  EXPECT_TRUE(looks_like_invoice_number("f9x", 3));
  EXPECT_FALSE(looks_like_invoice_number("F1", 1));  // the length counts, not a terminator
  EXPECT_FALSE(looks_like_invoice_number("F", 1));
  EXPECT_FALSE(looks_like_invoice_number("", 0));
  EXPECT_FALSE(looks_like_invoice_number("Fa", 2));
  EXPECT_FALSE(looks_like_invoice_number("1F", 2));
}

TEST(invoice_number_test, text_carries_the_letter_through_every_route) {
  const Invoice_number number(117);
  const bounded_int<1, 9999999, 0>& base = number;
  EXPECT_EQ(number.to_text(), "F117");
  EXPECT_EQ(base.to_text(), "F117");
  EXPECT_EQ(base.as_text(), "F117");
  EXPECT_EQ(to_string(number), "F117");
  EXPECT_EQ(Invoice_number().to_text(), "");

  std::ostringstream stream;
  stream << number << '|' << Invoice_number("f0");
  EXPECT_EQ(stream.str(), "F117|");
  EXPECT_EQ((Message_builder() << "faktura " << Invoice_number("f12")).str(), "faktura F12");
}

TEST(invoice_number_test, compares_and_orders_by_value) {
  EXPECT_TRUE(Invoice_number("F117") == Invoice_number(117));
  EXPECT_TRUE(Invoice_number("F117") < Invoice_number("F118"));
  EXPECT_TRUE(Invoice_number() == Invoice_number("F0"));
}

}  // namespace
}  // namespace valnor
