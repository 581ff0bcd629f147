#include "talvero_engine/records/vat_code_spec.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(vat_code_spec_test, normalizes_codes_by_trimming_and_danish_upper_case) {
  struct Case {
    std::string_view text;
    std::string expected;
  };
  const Case cases[] = {
      {"i25 ", "I25"},      // trailing blank
      {"\t s25\t", "S25"},  // tabs and spaces at both ends
      {"æøå", "ÆØÅ"},       // Danish letters
      {"k 25", "K 25"},     // blanks inside stay
      {"", ""},             // nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(normalize_vat_code(c.text), c.expected);
  }
}

TEST(vat_code_spec_test, describes_a_specification_on_one_line) {
  struct Case {
    Vat_code_spec spec;
    std::string expected;
  };
  const Case cases[] = {
      // no comment, factor 1
      {{"S25", "5810", Simple_date(2019, 1, 1), 25, 1, ""}, "S25: 25%, gyldig fra 2019-01-01, momskonto \"5810\""},
      // comment, a half factor with six decimals and a comma
      {{"I25", "6601", Simple_date(2021, 1, 1), 12.5, 0.5, "Halv sats"},
       "I25 (Halv sats): 12.5%, fradragsfaktor 0,500000, gyldig fra 2021-01-01, momskonto \"6601\""},
      // a rate with more digits than shown, and no date
      {{"X", "", {}, 12.3456789f, 0, ""}, "X: 12.3457%, fradragsfaktor 0,000000, gyldig fra , momskonto \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(vat_code_spec_description(c.spec), c.expected);
  }
}

}  // namespace
}  // namespace valnor
