#include "core/check_digit.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace valnor {
namespace {

// The Luhn test as banks apply it to a whole number: from the right, every second digit is
// doubled (less 9 when above 9) and the sum must end in 0.
bool passes_luhn_test(const std::string& digits) {
  int sum = 0;
  bool doubled = false;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    int d = *digit - '0';
    if (doubled)
      d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

TEST(check_digit_test, luhn_gives_the_published_check_digits) {
  struct Case {
    std::int64_t payload;
    int check_digit;
  };
  const Case cases[] = {
      {0, 0},           // no digits
      {1, 8},           // single digit
      {7, 5},           // doubled digit above 9
      {117, 2},         // an invoice number
      {1234, 4},        // several digits
      {7992739871, 3},  // the textbook example
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    EXPECT_EQ(Luhn(c.payload), c.check_digit);
  }
  for (std::int64_t payload = 0; payload < 2000; payload += 7) {
    SCOPED_TRACE(payload);
    EXPECT_TRUE(passes_luhn_test(std::to_string(payload) + std::to_string(Luhn(payload))));
  }
}

TEST(check_digit_test, payment_reference_is_fifteen_digits_or_the_whole_number) {
  struct Case {
    std::int64_t payload;
    std::string reference;
  };
  const Case cases[] = {
      {117, "000000000001172"},                       // an invoice number
      {9999999, "000000099999997"},                   // the largest invoice number
      {0, "000000000000000"},                         // zero
      {99999999999999, "999999999999994"},            // exactly fifteen digits
      {123456789012345, "1234567890123452"},          // longer: written whole, not cut
      {std::numeric_limits<std::int64_t>::max(), "92233720368547758074"},  // no overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    EXPECT_EQ(make_payment_reference(c.payload), c.reference);
    EXPECT_TRUE(passes_luhn_test(c.reference));
  }
}

TEST(check_digit_death_test, negative_payload_is_an_internal_error) {
  EXPECT_EXIT(Luhn(-1), testing::ExitedWithCode(1),
              "Fejl detekteret i Luhn: indgangsbetingelse ikke opfyldt:\npayload >= 0");
  EXPECT_EXIT(make_payment_reference(-117), testing::ExitedWithCode(1), "payload >= 0");
}

}  // namespace
}  // namespace valnor
