#include "core/non_negative_double.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>

#include "core/message_builder.h"

namespace valnor {
namespace {

TEST(non_negative_double_test, accepts_only_a_whole_plain_decimal) {
  struct Case {
    std::string text;
    double value;  // -1 for unset
  };
  const Case cases[] = {
      {"2", 2.0},                        // whole number
      {"1,5", 1.5},                      // decimal comma
      {"1.5", 1.5},                      // decimal point
      {" 2,5\t", 2.5},                   // blanks and tabs around it
      {"1\n2", 12.0},                    // control characters dropped wherever they stand
      {"0", 0.0},                        // zero is a quantity, not unset
      {",5", 0.5},                       // no digit before the point
      {"5,", 5.0},                       // no digit after the point
      {"007,50", 7.5},                   // leading and trailing zeros
      {"", -1},                          // empty
      {"   ", -1},                       // blanks only
      {",", -1},                         // point alone
      {"abc", -1},                       // no number
      {"-1", -1},                        // negative
      {"-0", -1},                        // no sign at all
      {"+2", -1},                        // no sign at all
      {"1e3", -1},                       // no exponent
      {"inf", -1},                       // not finite
      {"nan", -1},                       // not a number
      {"0x10", -1},                      // no hexadecimal
      {"1.234,5", -1},                   // group separator
      {"1 000", -1},                     // blank inside
      {"1,5 kg", -1},                    // text after the number
      {"1,2,3", -1},                     // two points
      {"1" + std::string(400, '0'), -1}, // beyond the largest double
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const non_negative_double quantity(c.text);
    EXPECT_EQ(quantity.is_valid(), c.value >= 0);
    EXPECT_EQ(quantity.value(), c.value);
  }
}

TEST(non_negative_double_test, writes_the_shortest_exact_decimal_with_a_comma) {
  struct Case {
    double value;
    std::string text;
  };
  const Case cases[] = {
      {2.0, "2"},                                      // no point for a whole number
      {1.5, "1,5"},                                    // decimal comma
      {1.2, "1,2"},                                    // not 1,19999...
      {0.1, "0,1"},                                    // leading zero kept
      {1234567.0, "1234567"},                          // six significant digits would give 1,23457e+06
      {1234567.25, "1234567,25"},                      // every digit kept
      {1e20, "100000000000000000000"},                 // never an exponent
      {0.0000001, "0,0000001"},                        // nor for small values
      {0.0, "0"},                                      // zero
      {-0.0, "0"},                                     // negative zero is plain zero
      {-1.0, ""},                                      // unset
      {std::numeric_limits<double>::infinity(), ""},   // not a quantity
      {std::numeric_limits<double>::quiet_NaN(), ""},  // not a quantity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(non_negative_double(c.value).to_text(), c.text);
  }
  EXPECT_EQ(non_negative_double().to_text(), "");
  EXPECT_EQ(non_negative_double("7,50").to_text(), "7,5");
}

TEST(non_negative_double_test, text_reads_back_as_the_same_value) {
  const double values[] = {1.0 / 3.0,
                           0.1 + 0.2,
                           123456.789,
                           9007199254740993.0,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min()};
  for (const double value : values) {
    const std::string text = non_negative_double(value).to_text();
    SCOPED_TRACE(text);
    EXPECT_EQ(text.find_first_of("eE."), std::string::npos);
    EXPECT_EQ(non_negative_double(text).value(), value);
  }
}

TEST(non_negative_double_test, inserts_its_text) {
  std::ostringstream stream;
  stream << non_negative_double(2.5) << '|' << non_negative_double();
  EXPECT_EQ(stream.str(), "2,5|");
  EXPECT_EQ((Message_builder() << "antal " << non_negative_double("3")).str(), "antal 3");
}

}  // namespace
}  // namespace valnor
