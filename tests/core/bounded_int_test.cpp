#include "core/bounded_int.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "core/message_builder.h"

namespace valnor {
namespace {

TEST(bounded_int_test, reads_text_like_the_c_library_then_applies_the_range) {
  struct Case {
    std::string text;
    bool valid;
    std::int64_t value;
  };
  const Case cases[] = {
      {"1", true, 1},                                     // lower bound
      {"99999", true, 99999},                             // upper bound
      {"0", false, 0},                                    // below the range
      {"100000", false, 0},                               // above the range
      {"-1", false, 0},                                   // negative
      {"", false, 0},                                     // empty
      {"abc", false, 0},                                  // no digits
      {"-", false, 0},                                    // sign alone
      {"+", false, 0},                                    // sign alone
      {"+-5", false, 0},                                  // two signs
      {"- 5", false, 0},                                  // blank between sign and digits
      {"99999999999999999999", false, 0},                 // twenty nines do not fit 64 bits
      {"-99999999999999999999", false, 0},                // nor below
      {"9223372036854775808", false, 0},                  // one past the largest long long
      {"000000000000000000000000000042", true, 42},       // leading zeros are no overflow
      {" 42", true, 42},                                  // leading blank
      {"\t\n\v\f\r 42", true, 42},                        // every white space the C library skips
      {"+42", true, 42},                                  // plus sign
      {"42abc", true, 42},                                // rest after the digits ignored
      {"42 ", true, 42},                                  // trailing blank ignored
      {"42,7", true, 42},                                 // decimal comma ends the number
      {"4 2", true, 4},                                   // digits after a blank are not read
      {std::string("12\0" "3", 4), true, 12},              // an embedded NUL ends the number
      {"\xC2\xA0" "42", false, 0},                        // a no-break space is not white space
      {"0x10", false, 0},                                 // no hexadecimal: reads 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Account_number number(c.text);
    EXPECT_EQ(number.is_valid(), c.valid);
    EXPECT_EQ(number.value(), c.value);
  }
}

TEST(bounded_int_test, range_rule_holds_at_both_ends_of_every_instance) {
  struct Case {
    const char* name;
    bool (*valid)(std::int64_t);
    std::int64_t lo;
    std::int64_t hi;
  };
  const Case cases[] = {
      {"Account_number", [](std::int64_t v) { return Account_number(v).is_valid(); }, 1, 99999},
      {"Transaction_number", [](std::int64_t v) { return Transaction_number(v).is_valid(); }, 1, 99999999},
      {"Sequence_number", [](std::int64_t v) { return Sequence_number(v).is_valid(); }, 1, 999999},
      {"Erst_account_number", [](std::int64_t v) { return Erst_account_number(v).is_valid(); }, 1, 9999},
      {"Payment_term", [](std::int64_t v) { return Payment_term(v).is_valid(); }, 0, 365},
      {"year", [](std::int64_t v) { return bounded_int<1900, 2099, 0>(v).is_valid(); }, 1900, 2099},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.valid(c.lo));
    EXPECT_TRUE(c.valid(c.hi));
    EXPECT_FALSE(c.valid(c.lo - 1));
    EXPECT_FALSE(c.valid(c.hi + 1));
    EXPECT_FALSE(c.valid(std::numeric_limits<std::int64_t>::min()));
    EXPECT_FALSE(c.valid(std::numeric_limits<std::int64_t>::max()));
  }
  // An out-of-range value leaves nothing behind: unset is always 0.
  EXPECT_EQ(Account_number(100000).value(), 0);
}

TEST(bounded_int_test, unset_value_has_empty_text_and_a_valid_one_plain_decimal) {
  EXPECT_EQ(Account_number().to_text(), "");
  EXPECT_EQ(Account_number("abc").as_text(), "");
  EXPECT_EQ(Account_number(" 007").to_text(), "7");
  EXPECT_EQ(Transaction_number(99999999).as_text(), "99999999");
  EXPECT_EQ(Payment_term(0).to_text(), "0");
  EXPECT_EQ(Payment_term().to_text(), "");
  EXPECT_EQ(to_string(Sequence_number(12)), "12");
}

TEST(bounded_int_test, equality_and_order_look_at_values_only) {
  EXPECT_TRUE(Account_number() == Account_number("xyz"));
  EXPECT_TRUE(Payment_term(0) == Payment_term());  // valid 0 and unset hold the same number
  EXPECT_FALSE(Account_number(5) == Account_number(6));
  EXPECT_TRUE(Account_number() < Account_number(1));
  EXPECT_TRUE(Account_number(1) < Account_number(2));
  EXPECT_FALSE(Account_number(2) < Account_number(2));
  EXPECT_TRUE(Account_number(2) <= Account_number(2));
  EXPECT_FALSE(Account_number(3) <= Account_number(2));

  // Charts of accounts are ordered maps keyed by the number.
  std::map<Account_number, std::string> chart{{Account_number(2000), "b"}, {Account_number(1000), "a"}};
  EXPECT_EQ(chart.begin()->second, "a");
}

TEST(bounded_int_test, transaction_numbers_step_and_fall_off_both_ends) {
  Transaction_number number(5);
  EXPECT_EQ(number.next().value(), 6);
  EXPECT_EQ(number.value(), 5);  // next leaves the number alone

  EXPECT_EQ((++number).value(), 6);
  EXPECT_EQ((--number).value(), 5);

  Transaction_number top(99999999);
  EXPECT_FALSE(top.next().is_valid());
  EXPECT_FALSE((++top).is_valid());
  EXPECT_FALSE((++top).is_valid());  // unset stays unset

  Transaction_number bottom = Transaction_number::lowest();
  EXPECT_TRUE(bottom.is_valid());
  EXPECT_EQ(bottom.value(), 1);
  EXPECT_FALSE((--bottom).is_valid());
  EXPECT_FALSE((--bottom).is_valid());
  EXPECT_FALSE(Transaction_number().next().is_valid());

  EXPECT_EQ(Sequence_number(41).next().value(), 42);
  EXPECT_FALSE(Sequence_number(999999).next().is_valid());
  EXPECT_FALSE(Sequence_number().next().is_valid());
}

TEST(bounded_int_test, inserts_its_text_into_streams_and_messages) {
  std::ostringstream stream;
  stream << Account_number(1234) << '|' << Account_number() << '|' << Payment_term(30);
  EXPECT_EQ(stream.str(), "1234||30");

  // The builder's integer base is sticky; a number's text must not follow it.
  Message_builder message;
  message << std::hex << 255 << ' ' << Account_number(255);
  EXPECT_EQ(message.str(), "ff 255");
}

}  // namespace
}  // namespace valnor
