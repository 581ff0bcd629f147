#include "core/money.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/message_builder.h"
#include "support/expect_error.h"

namespace valnor {
namespace {

using testing::expect_error;

constexpr std::int64_t largest_count = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t smallest_count = std::numeric_limits<std::int64_t>::min();

// The extreme counts cannot be typed; they are reached as sums.
Money largest_amount() {
  return Money(std::int64_t{92233720368547758}) + Money("0,07");
}

Money smallest_amount() {
  return Money(std::int64_t{-92233720368547758}) - Money("0,08");
}

TEST(money_test, writes_the_danish_form) {
  struct Case {
    Money amount;
    bool with_sign;
    const char* expected;
  };
  const Case cases[] = {
      {Money(0.05), true, "0,05"},                                    // krone digit always written
      {Money(0.), true, "0,00"},                                      // valid zero
      {Money(0.), false, "0,00"},                                     //
      {Money(-0.8), true, "-0,80"},                                   // negative below one krone
      {Money(-0.8), false, "0,80"},                                   // absolute value without sign
      {Money(17), true, "17,00"},                                     // whole kroner
      {Money(999.99), true, "999,99"},                                // no group point yet
      {Money(1234.56), true, "1.234,56"},                             // first group of one digit
      {Money(-1234.56), true, "-1.234,56"},                           //
      {Money(-1234.56), false, "1.234,56"},                           //
      {Money(20000.13), true, "20.000,13"},                           // first group of two digits
      {Money(200000.13), true, "200.000,13"},                         // first group of three digits
      {Money(20000000000.13), true, "20.000.000.000,13"},             // many groups
      {Money(std::int64_t{200000000000}), true, "200.000.000.000,00"},  // beyond 32 bits
      {largest_amount(), true, "92.233.720.368.547.758,07"},          // largest count
      {smallest_amount(), true, "-92.233.720.368.547.758,08"},        // its absolute value is beyond 63 bits
      {smallest_amount(), false, "92.233.720.368.547.758,08"},        //
      {Money(), true, ""},                                            // no amount
      {Money(), false, ""},                                           //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.amount.to_text(c.with_sign), c.expected);
    if (c.with_sign) {
      EXPECT_EQ(c.amount.to_signed_text(), c.expected);
    }
  }
}

TEST(money_test, reads_the_forms_users_type) {
  struct Case {
    const char* text;
    std::int64_t ore;
  };
  const Case cases[] = {
      {"12345678", 1234567800},                   // whole kroner
      {"+5", 500},                                // explicit sign
      {"-0", 0},                                  //
      {"1234.56", 123456},                        // decimal point
      {"1234,56", 123456},                        // decimal comma
      {"12345678,9", 1234567890},                 // one decimal means tenths
      {".89", 89},                                // krone digits left out
      {",8", 80},                                 //
      {"-,8", -80},                               //
      {"-.89", -89},                              //
      {"1.23", 123},                              // one or two digits after a point: decimals
      {"1,23", 123},                              //
      {"1.234", 123400},                          // three digits after a point: thousands
      {"1,234", 123400},                          //
      {"2.000.000,13", 200000013},                // Danish grouping
      {"-12.345.678,90", -1234567890},            //
      {"1.234.567", 123456700},                   // Danish grouping without decimals
      {"123.456,78", 12345678},                   // first group of three digits
      {"12,345,678.90", 1234567890},              // English grouping
      {"1,234,567", 123456700},                   //
      {"  -1234.56", -123456},                    // blanks around the number
      {"-1234.56  ", -123456},                    //
      {" 200000000000 ", 20000000000000},         //
      {"\t\n\v\f\r7\r\n", 700},                   // every kind of blank
      {"0,00", 0},                                // valid zero
      {"10000000000000", 1000000000000000},       // the limit itself, in whole kroner
      {"10.000.000.000.000", 1000000000000000},   // grouped
      {"-10000000000000", -1000000000000000},     //
      {"10000000000000,00", 1000000000000000},    // with decimals
      {"-10000000000000,00", -1000000000000000},  //
      {"0000000000000000000000000042", 4200},     // leading zeros do not count toward the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Money amount(c.text);
    EXPECT_TRUE(amount.is_valid());
    EXPECT_EQ(amount.amount(), c.ore);
  }
}

// Book files store amounts as written, and read them back the short way where it applies: every
// amount must come back exactly, whatever its number of digits and groups.
TEST(money_test, reads_back_every_amount_it_writes) {
  std::mt19937_64 random(108);
  // Up to the limit of amounts with decimals, 1e13 kroner.
  for (int digits = 1; digits <= 15; ++digits) {
    std::int64_t limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    std::uniform_int_distribution<std::int64_t> ore(limit / 10, limit - 1);
    for (int round = 0; round < 200; ++round) {
      for (const std::int64_t count : {ore(random), -ore(random), limit - 1, -(limit - 1)}) {
        const Money amount = Money(count / 100) + Money(static_cast<double>(count % 100) / 100);
        ASSERT_EQ(amount.amount(), count);
        SCOPED_TRACE(amount.to_signed_text());
        EXPECT_EQ(Money(amount.to_signed_text()), amount);
        EXPECT_EQ(Money(amount.to_text(false)).amount(), count < 0 ? -count : count);
      }
    }
  }
  // Near the stored form, read as users type them or refused.
  EXPECT_EQ(Money("1234,56").amount(), 123456);
  EXPECT_EQ(Money("01.234,56").amount(), 123456);
  EXPECT_EQ(Money("-0,00"), Money("0,00"));
  for (const char* text : {"1.23,45", "1..234,56", ".234,56", "1.234,5,6", "1.2345,67", "-", "-,", "1.234,5a"})
    expect_error<std::invalid_argument>([&] { Money{std::string_view(text)}; },
                                        std::string("\"") + text + "\" er ikke et gyldigt beløb");
}

// A text with decimals must give exactly the amount of the same number as a double; the
// sweep covers every øre value at group boundaries and at the limit.
TEST(money_test, decimal_texts_equal_the_amount_of_the_same_double) {
  const std::int64_t kroner_values[] = {0, 1, 7, 99, 999, 1000, 123456, 999999, 1000000, 9999999999999, 10000000000000};
  for (std::int64_t kroner : kroner_values) {
    for (int ore = 0; ore < 100; ++ore) {
      if (kroner == 10000000000000 && ore > 0) break;
      const std::string plain = std::to_string(kroner) + "." + (ore < 10 ? "0" : "") + std::to_string(ore);
      double as_double = 0;
      ASSERT_EQ(std::from_chars(plain.data(), plain.data() + plain.size(), as_double).ec, std::errc());
      const Money expected(as_double);
      ASSERT_EQ(expected.amount(), kroner * 100 + ore) << plain;

      const std::string danish = expected.to_text(true);
      std::string english = danish;
      for (char& c : english) c = c == '.' ? ',' : c == ',' ? '.' : c;
      std::string comma = plain;
      comma[comma.find('.')] = ',';
      for (const std::string& text : {plain, comma, danish, english, "-" + danish}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Money(text), text[0] == '-' ? -expected : expected);
      }
    }
  }
}

TEST(money_test, empty_text_gives_no_amount) {
  const Money empty("");
  EXPECT_FALSE(empty.is_valid());
  EXPECT_EQ(empty, Money());
  EXPECT_NE(empty, Money(0.));
  EXPECT_EQ(empty.to_signed_text(), "");
}

TEST(money_test, refuses_texts_that_are_not_amounts) {
  const char* const cases[] = {
      "12.345.67,89",  // a later group of two digits
      "12.345.67",     // two points are no decimal form
      "12.3.2019",     // a date
      "1.2345",        // four digits after a point
      "1,2345",        //
      "1.234,5",       // a grouped amount needs both decimals
      "1,234.5",       //
      "1.234,567",     //
      "1.234,56,78",   // two decimal commas
      "1,234.567",     // grouping and decimals of different conventions
      "1.234.56",      //
      "1234.",         // separator without decimals
      ",",             //
      "1,,5",          //
      "junk",          //
      "1234!56",       //
      "1 234",         // blank inside the number
      "1e5",           // no exponent form
      "0x10",          //
      "-",             // a sign without digits
      "+-5",           //
      "5-",            //
      "   ",           // blanks only are not empty
      "١٢",            // only ASCII digits count
      "12\n34",        //
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    expect_error<std::invalid_argument>([&] { Money{text}; }, std::string("\"") + text + "\" er ikke et gyldigt beløb");
  }
}

// Nothing wraps and nothing is left to undefined behaviour: every amount that would not
// fit is refused, and the amount it would have replaced is kept.
TEST(money_test, refuses_amounts_that_do_not_fit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::function<void()> action;
  };
  const Case cases[] = {
      {"decimals above the limit", [] { Money("20000000000000,13"); }},
      {"grouped decimals above the limit", [] { Money("20.000.000.000.000,13"); }},
      {"decimals below the negative limit", [] { Money("-10000000000000,01"); }},
      {"whole kroner above the limit", [] { Money("10000000000001"); }},
      {"grouped whole kroner above the limit", [] { Money("20.000.000.000.000"); }},
      {"whole kroner below the negative limit", [] { Money("-10000000000001"); }},
      {"whole kroner that fit 64 bits of øre", [] { Money("92233720368547758"); }},
      {"whole kroner beyond 64 bits of øre", [] { Money("92233720368547759"); }},
      {"negative whole kroner beyond 64 bits of øre", [] { Money("-92233720368547759"); }},
      {"whole kroner beyond 64 bits", [] { Money("99999999999999999999"); }},
      {"grouped whole kroner beyond 64 bits", [] { Money("99.999.999.999.999.999.999"); }},
      {"double above the limit", [] { Money(1.0000000000001e13); }},
      {"double below the negative limit", [] { Money(-1.0000000000001e13); }},
      {"double far below the negative limit", [] { Money(-1e17); }},
      {"NaN", [=] { Money{nan}; }},
      {"infinity", [=] { Money{infinity}; }},
      {"negative infinity", [=] { Money{-infinity}; }},
      {"whole kroner from a 64-bit number", [] { Money(std::int64_t{92233720368547759}); }},
      {"sum", [] { largest_amount() + Money("0,01"); }},
      {"difference", [] { smallest_amount() - Money("0,01"); }},
      {"negation", [] { -smallest_amount(); }},
      {"product", [] { largest_amount() * 2.0; }},
      {"product that rounds up past the largest count", [] { largest_amount() * 1.0; }},
      {"product with NaN", [=] { Money(1) * nan; }},
      {"quotient by zero", [] { Money(1) / 0.0; }},
      {"zero by zero", [] { Money(0) / 0.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_error<std::range_error>(c.action, "Money: value too large");
  }

  Money balance = largest_amount();
  expect_error<std::range_error>([&] { balance += Money(1); }, "Money: value too large");
  expect_error<std::range_error>([&] { balance *= 3.0; }, "Money: value too large");
  EXPECT_EQ(balance.amount(), largest_count);
  balance = smallest_amount();
  expect_error<std::range_error>([&] { balance -= Money(1); }, "Money: value too large");
  EXPECT_EQ(balance.amount(), smallest_count);
}

TEST(money_test, accepts_amounts_at_the_limits) {
  EXPECT_EQ(Money(1e13).amount(), 1000000000000000);
  EXPECT_EQ(Money(-1e13).amount(), -1000000000000000);
  EXPECT_EQ(largest_amount().amount(), largest_count);
  EXPECT_EQ(smallest_amount().amount(), smallest_count);
  EXPECT_EQ((smallest_amount() + Money("0,01")).amount(), smallest_count + 1);
  EXPECT_EQ(largest_amount().rounded_to_whole().amount(), 9223372036854775800);
  EXPECT_EQ(smallest_amount().rounded_to_whole().amount(), -9223372036854775800);
}

// What the user types is held to what the book files store and read back; a refusal of an
// amount beyond the limit tells the user the limit.
TEST(money_test, a_typed_amount_is_one_that_every_book_file_can_hold) {
  EXPECT_EQ(typed_amount("10000000000000").amount(), 1000000000000000);
  EXPECT_EQ(typed_amount("-10.000.000.000.000,00").amount(), -1000000000000000);
  EXPECT_EQ(Money(typed_amount("10000000000000").to_signed_text()).amount(), 1000000000000000);
  EXPECT_FALSE(typed_amount("").is_valid());
  for (const char* text : {"10000000000001", "-10000000000001", "10.000.000.000.000,01", "92233720368547758",
                           "99999999999999999999"}) {
    SCOPED_TRACE(text);
    expect_error<std::invalid_argument>([&] { typed_amount(text); },
                                        std::string("\"") + text +
                                            "\" er ikke et gyldigt beløb - et beløb kan højst være "
                                            "10.000.000.000.000,00 kr. og mindst -10.000.000.000.000,00 kr.");
  }
  expect_error<std::invalid_argument>([] { typed_amount("snavs"); }, "\"snavs\" er ikke et gyldigt beløb");
}

// One limit for every form: whatever a text gives prints as a text that gives it back, the
// largest amounts either way included, and one øre more is refused in every form.
TEST(money_test, every_amount_read_prints_as_a_text_that_reads_back) {
  const Money largest(Money::largest_kroner);
  for (const Money& amount : {largest, -largest, Money(Money::largest_kroner - 1) + Money("0,99")}) {
    SCOPED_TRACE(amount.to_signed_text());
    EXPECT_EQ(Money(amount.to_signed_text()), amount);
    EXPECT_EQ(Money(amount.to_text(false)), amount.absolute_value());
  }
  for (const char* text : {"10000000000000,01", "10.000.000.000.000,01", "10,000,000,000,000.01", "10000000000001",
                           "10.000.000.000.001", "10,000,000,000,001"}) {
    SCOPED_TRACE(text);
    expect_error<std::range_error>([&] { Money{std::string_view(text)}; }, "Money: value too large");
  }
}

TEST(money_test, arithmetic_keeps_validity) {
  struct Case {
    const char* what;
    Money result;
    Money expected;
  };
  const Money empty;
  const Case cases[] = {
      {"2,00 + 3,00", Money(2) + Money(3), Money(5)},
      {"2,00 + -3,00", Money(2) + Money(-3), Money(-1)},
      {"2,00 - 3,00", Money(2) - Money(3), Money(-1)},
      {"empty + empty", empty + empty, empty},
      {"empty + 0,00", empty + Money(0.), Money(0)},
      {"empty + 17,00", empty + Money(17), Money(17)},
      {"empty - 17,00", empty - Money(17), Money(-17)},
      {"-empty", -empty, empty},
      {"-0,00", -Money(0), Money(0)},
      {"-(-1234,56)", -Money(-1234.56), Money(1234.56)},
      {"empty * 2", empty * 2.0, empty},
      {"empty / 2", empty / 2.0, empty},
      {"empty rounded", empty.rounded_to_whole(), Money(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result, c.expected);
  }

  Money sum;
  sum += empty;
  EXPECT_FALSE(sum.is_valid());
  sum -= Money("0,50");
  sum += Money("1,25");
  EXPECT_EQ(sum, Money(0.75));
  sum *= 3.0;
  EXPECT_EQ(sum, Money(2.25));
}

TEST(money_test, rounds_halves_away_from_zero) {
  struct Case {
    const char* what;
    Money result;
    std::int64_t ore;
  };
  const Case cases[] = {
      {"1,17 to whole kroner", Money(1.17).rounded_to_whole(), 100},
      {"1,49 to whole kroner", Money(1.49).rounded_to_whole(), 100},
      {"1,50 to whole kroner", Money(1.5).rounded_to_whole(), 200},
      {"-1,17 to whole kroner", Money(-1.17).rounded_to_whole(), -100},
      {"-1,49 to whole kroner", Money(-1.49).rounded_to_whole(), -100},
      {"-1,50 to whole kroner", Money(-1.5).rounded_to_whole(), -200},
      {"13 øre / 2", Money(0.13) / 2.0, 7},
      {"-13 øre / 2", Money(-0.13) / 2.0, -7},
      {"(13 øre / 2) * 2", Money(0.13) / 2.0 * 2.0, 14},
      {"7 øre * 1,5", Money(0.07) * 1.5, 11},
      {"1.000,00 / 3", Money(1000) / 3.0, 33333},
      {"0,005 kroner", Money(0.005), 1},
      {"-0,005 kroner", Money(-0.005), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result.amount(), c.ore);
    EXPECT_TRUE(c.result.is_valid());
  }
}

TEST(money_test, splits_into_kroner_and_ore_with_the_sign) {
  EXPECT_EQ(Money(1.17).whole(), 1);
  EXPECT_EQ(Money(1.17).fraction(), 17);
  EXPECT_EQ(Money(-1.17).whole(), -1);
  EXPECT_EQ(Money(-1.17).fraction(), -17);
  EXPECT_EQ(Money(-0.8).whole(), 0);
  EXPECT_EQ(smallest_amount().fraction(), -8);
}

TEST(money_test, sign_tests_ignore_validity) {
  EXPECT_TRUE(Money().is_null());
  EXPECT_TRUE(Money().is_not_negative());
  EXPECT_TRUE(Money(0).is_not_negative());
  EXPECT_FALSE(Money(0).is_negative());
  EXPECT_TRUE(Money(-0.01).is_negative());
  EXPECT_FALSE(Money(".89").is_null());
}

// A stream with grouping in its locale must not change the amount's own grouping.
TEST(money_test, inserts_its_signed_text_whatever_the_stream_locale) {
  struct Swiss_grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return '\''; }
    std::string do_grouping() const override { return "\3"; }
    char do_decimal_point() const override { return '.'; }
  };
  std::ostringstream stream;
  stream.imbue(std::locale(std::locale::classic(), new Swiss_grouping));
  stream << Money(-1234567.89) << '|' << Money();
  EXPECT_EQ(stream.str(), "-1.234.567,89|");

  EXPECT_EQ((Message_builder() << "ubalancen er " << Money("-0,8") << " kr").str(), "ubalancen er -0,80 kr");
}

}  // namespace
}  // namespace valnor
