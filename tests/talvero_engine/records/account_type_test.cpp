/*
 * Checks the conversions of Account_type. account_type_text gives a long display name or a short
 * file code, parse_account_type reads a code back, and is_regular_account_type and
 * is_sum_account_type sort the types into classes. The reader trims blanks, ignores case and
 * accepts two older codes, and it quotes the cleaned code when it refuses one.
 */
#include "talvero_engine/records/account_type.h"

#include <gtest/gtest.h>

#include "talvero_engine/account_test_support.h"
#include "support/expect_error.h"

namespace valnor {
namespace {

using testing::expect_runtime_error;

TEST(account_type_test, every_written_code_reads_back_as_its_type) {
  // The ten types have values 0 to 9, and the short code of each must parse back to the same type.
  for (int value = 0; value <= 9; ++value) {
    const auto type = static_cast<Account_type>(value);
    SCOPED_TRACE(account_type_text(type, true));
    EXPECT_EQ(parse_account_type(account_type_text(type, false)), type);
  }
}

TEST(account_type_test, reads_codes_without_regard_to_case_blanks_or_old_spellings) {
  struct Case {
    const char* text;
    Account_type type;
  };
  const Case cases[] = {
      {"I", Account_type::income},          // capital
      {" p ", Account_type::liability},     // blanks at the ends
      {"\tSK", Account_type::sum_check},    // TAB and capitals
      {"u", Account_type::expense},         // older code for expenses
      {"SU", Account_type::expense_sum},    // older code for their sum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_account_type(c.text), c.type);
  }
}

TEST(account_type_test, refuses_anything_else_naming_the_cleaned_code) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Only codes are read: a long display text, such as the one for income, is refused.
  const Case cases[] = {
      {" X ", "Ukendt kontotype \"x\""},              // trimmed and lower-cased in the message
      {"Indtægt", "Ukendt kontotype \"indtægt\""},    // long texts are for people, not files
      {"", "Ukendt kontotype \"\""},                  // an empty type column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    expect_runtime_error([&] { parse_account_type(c.text); }, c.message);
  }
}

TEST(account_type_test, texts_and_classes_of_each_type) {
  struct Case {
    int value;
    const char* long_text;
    const char* code;
    bool regular;
    bool sum;
  };
  // Regular covers values 0 to 3 and sum covers 4 to 8, with 9, the text type, in neither. -1 and
  // 10 lie outside the enumeration and are shown as text.
  const Case cases[] = {
      {0, "Indtægt", "i", true, false},
      {1, "Omkostning", "o", true, false},
      {2, "Aktiv", "a", true, false},
      {3, "Passiv", "p", true, false},
      {4, "Sum indtægter", "si", false, true},
      {5, "Sum omkostninger", "so", false, true},
      {6, "Sum aktiver", "sa", false, true},
      {7, "Sum passiver", "sp", false, true},
      {8, "Sumkontrol", "sk", false, true},
      {9, "Tekst", "t", false, false},
      {10, "Tekst", "t", false, false},  // a value outside the enumeration reads as a heading
      {-1, "Tekst", "t", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto type = static_cast<Account_type>(c.value);
    EXPECT_EQ(account_type_text(type, true), c.long_text);
    EXPECT_EQ(account_type_text(type, false), c.code);
    EXPECT_EQ(is_regular_account_type(type), c.regular);
    EXPECT_EQ(is_sum_account_type(type), c.sum);
  }
}

}  // namespace
}  // namespace valnor
