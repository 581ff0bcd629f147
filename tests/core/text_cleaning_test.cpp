/*
 * Checks the text-cleaning helpers with tables of input, limit and expected output, and ends with
 * a seeded random test of properties that must hold for any bytes. sanitize_utf8 repairs invalid
 * UTF-8, drops a leading byte-order mark and cuts to n code points. sanitize_line removes control
 * bytes, then cuts, then trims blanks. byte_length_limit keeps whole characters within a byte
 * count and treats invalid UTF-8 as a contract failure.
 */
#include "core/text_cleaning.h"

#include <gtest/gtest.h>

#include <random>

#include "core/utf_convert.h"

namespace valnor {
namespace {

TEST(text_cleaning_test, sanitize_utf8_repairs_and_cuts_by_code_points) {
  struct Case {
    std::string text;
    int n;
    std::string expected;
  };
  // INT_MAX leaves the length uncut, so those rows test repair alone. The bytes EF BF BD in the
  // expected texts are the UTF-8 form of the replacement character U+FFFD.
  const Case cases[] = {
      {"", INT_MAX, ""},                                       // empty stays empty
      {"\xC2" "æøå", INT_MAX, "\xEF\xBF\xBD" "æøå"},           // cut sequence repaired
      {"\xEF\xBB\xBF" "abc", INT_MAX, "abc"},                  // leading byte-order mark dropped
      {"æøå", 2, "æø"},                                         // cut at whole characters
      {"a\xE2\x82", 5, "a\xEF\xBF\xBD"},                       // sequence cut by the end repaired
      {"\xC0\x80x", INT_MAX, "\xEF\xBF\xBDx"},                 // overlong form repaired
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(sanitize_utf8(c.text, c.n), c.expected);
  }
}

// Order matters here. "   abcdef" with n 5 is cut to "   ab" while the blanks still count, and
// only then trimmed to "ab". A control byte is removed before the cut, so 400 x's with one control
// between them cut to exactly 217 x's.
TEST(text_cleaning_test, sanitize_line_drops_controls_then_cuts_then_trims) {
  struct Case {
    std::string text;
    int n;
    std::string expected;
  };
  const Case cases[] = {
      {" \t æ\x03øå\t  \t", 256, "æøå"},                             // controls out, blanks trimmed
      {std::string(200, 'x') + '\x03' + std::string(200, 'x'), 217, std::string(217, 'x')},  // control does not count
      {"   abcdef", 5, "ab"},                                       // leading blanks count towards n
      {"a\x7F" "b\r\nc", 256, "abc"},                               // DEL, CR and LF are control bytes
      {"\xC3", 256, "\xC3"},                                        // not repaired
      {"", 10, ""},                                                 // empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(sanitize_line(c.text, c.n), c.expected);
  }
}

TEST(text_cleaning_test, sanitize_lines_splits_at_every_line_end_form) {
  // CRLF, a lone CR and a lone LF each end one line, and a final line end adds no empty line, so
  // "\n" gives one empty line and "" gives none. Each line is cleaned like sanitize_line, and a
  // 5000-character line comes back whole.
  EXPECT_EQ(sanitize_lines("a\r\n\r\nb\rc\n"), (std::vector<std::string>{"a", "", "b", "c"}));
  EXPECT_EQ(sanitize_lines("\n"), std::vector<std::string>{""});
  EXPECT_EQ(sanitize_lines(""), std::vector<std::string>{});
  EXPECT_EQ(sanitize_lines(" x\t\n\ty \x01z"), (std::vector<std::string>{"x", "y z"}));
  EXPECT_EQ(sanitize_lines(std::string(5000, 'q')), std::vector<std::string>{std::string(5000, 'q')});
}

TEST(text_cleaning_test, blanks_and_line_ends) {
  EXPECT_EQ(trim_blanks(""), "");
  EXPECT_EQ(trim_blanks(" \t æøå\t  \t"), "æøå");
  EXPECT_EQ(trim_blanks(" \t "), "");
  EXPECT_EQ(trim_blanks("\na b\r"), "\na b\r") << "only space and TAB are blanks";

  // Existing CRLF pairs stay, and each lone LF or lone CR becomes CRLF. In a\rb\n\nc\r\n\r four
  // pairs are made and one is kept.
  EXPECT_EQ(to_crlf_line_ends("æøå\n"), "æøå\r\n");
  EXPECT_EQ(to_crlf_line_ends("æøå\r\n"), "æøå\r\n");
  EXPECT_EQ(to_crlf_line_ends("a\rb\n\nc\r\n\r"), "a\r\nb\r\n\r\nc\r\n\r\n");

  // Each run of space, TAB, CR or LF becomes one space, both ends are trimmed, and control bytes
  // such as 0x01 and DEL are dropped.
  EXPECT_EQ(collapse_whitespace("æ    æÅ  \t\r\n  Ö ö"), "æ æÅ Ö ö");
  EXPECT_EQ(collapse_whitespace("\n\t a\x01\x7F b \r\n"), "a b");
  EXPECT_EQ(collapse_whitespace("a\x01 b"), "a b") << "a dropped control keeps the pending space";
}

TEST(text_cleaning_test, sanitize_filename_keeps_only_safe_characters) {
  // Separators, the marks removed in these rows, TAB and control bytes go, and outer spaces are
  // trimmed. In "grød: *faktura", removing : and * leaves a single space between the words.
  EXPECT_EQ(sanitize_filename(" Æble/grød: *faktura? & (kopi) "), "Æblegrød faktura & (kopi)");
  EXPECT_EQ(sanitize_filename("a\"b\\c<d>e|f^g~h\ti\x01j"), "abcdefghij");
  EXPECT_EQ(sanitize_filename(" !#$%&'()+,-.;=@[]_`{}"), "!#$%&'()+,-.;=@[]_`{}");
  EXPECT_EQ(sanitize_filename("../../etc/passwd"), "....etcpasswd") << "no separator survives";
}

TEST(text_cleaning_test, byte_length_limit_keeps_whole_characters) {
  struct Case {
    int limit;
    std::string text;
    std::string expected;
  };
  // Each ह takes three bytes, so ह!!!!xह keeps 3+4+1 = 8 bytes because the last ह would end at
  // byte 11. With limit 1, the two bytes of æ do not fit and nothing is kept.
  const Case cases[] = {
      {10, "हxxxxxxxहx", "हxxxxxxx"},  // the second ह would end at byte 13
      {10, "ह!!!!हx", "ह!!!!ह"},       // exactly 10 bytes
      {10, "ह!!!!xह", "ह!!!!x"},       // a later short character is not taken
      {100, "", ""},                  // empty
      {3, "abc", "abc"},              // limit equal to the length
      {1, "æ", ""},                   // no whole character fits
      {0, "abc", ""},                 // nothing fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(byte_length_limit(c.limit, c.text), c.expected);
  }
}

TEST(text_cleaning_test, byte_length_limit_refuses_invalid_utf8_as_a_contract_failure) {
  // A stray continuation byte is a precondition failure rather than something to repair: the
  // process exits with code 1, and the expected text is a regular expression.
  EXPECT_EXIT(byte_length_limit(4, "a\x80"), testing::ExitedWithCode(1),
              "indgangsbetingelse ikke opfyldt:\nvalnor::utf_convert::is_valid_utf8 \\(sv\\)");
}

TEST(text_cleaning_test, trailing_characters_and_ascii_case) {
  // The set is read as whole characters, so the two-byte letters are trimmed from the end while
  // the same letters at the front stay. CRLF pairs are trimmed however many there are.
  EXPECT_EQ(trim_trailing_characters("æøåÆØÅxyzzyæøåÆØÅ", "æøåÆØÅ"), "æøåÆØÅxyzzy");
  EXPECT_EQ(trim_trailing_characters("", "abc"), "");
  EXPECT_EQ(trim_trailing_characters("line\r\n\r\n", "\r\n"), "line");
  EXPECT_EQ(trim_trailing_characters("\xEF\xBB\xBF" "x\r", "\r\n"), "x") << "repaired on the way";

  // Only ASCII letters change case: Z and z switch, while æøå and ÆØÅ stay as they are, and
  // surrounding blanks are trimmed.
  EXPECT_EQ(trimmed_lower_case(" \tæøåZzÆØÅ \t "), "æøåzzÆØÅ");
  EXPECT_EQ(trimmed_upper_case(" \tæøåzZÆØÅ \t "), "æøåZZÆØÅ");
  EXPECT_EQ(trimmed_lower_case("@[`{"), "@[`{") << "neighbours of the letters stay";
}

TEST(text_cleaning_test, dafloat_writes_a_decimal_comma) {
  struct Case {
    double value;
    std::string expected;
  };
  const Case cases[] = {
      {1.17, "1,17"},    // two decimals
      {1.7, "1,7"},      // one decimal
      {1.117, "1,117"},  // three decimals
      {117.0, "117"},    // whole number
      {-0.5, "-0,5"},    // negative
      {1.5e20, "1,5e+20"},  // exponent form keeps its mantissa comma
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(dafloat(c.value), c.expected);
  }
}

TEST(text_cleaning_test, cleaned_random_text_is_valid_and_within_its_limits) {
  // A fixed seed makes the 3000 cases identical on every run, so a failure, printed with its bytes
  // by SCOPED_TRACE, can be reproduced.
  std::mt19937 generator(7);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> limit(0, 40);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes(static_cast<std::size_t>(limit(generator)), '\0');
    for (char& c : bytes) c = static_cast<char>(byte(generator));
    SCOPED_TRACE(testing::PrintToString(bytes));
    // The same range, 0 to 40, serves as the code-point limit for sanitize_utf8 and sanitize_line
    // and as the byte limit for byte_length_limit.
    const int n = limit(generator);
    const std::string repaired = sanitize_utf8(bytes, n);
    ASSERT_TRUE(utf_convert::is_valid_utf8(repaired));
    ASSERT_LE(ucs_length(repaired), static_cast<std::size_t>(n));
    // Cleaning again changes nothing, except that a byte-order mark left at the front by the first
    // pass is dropped by the second.
    ASSERT_EQ(sanitize_utf8(repaired), repaired.starts_with("\xEF\xBB\xBF") ? repaired.substr(3) : repaired);

    const std::string line = sanitize_line(repaired, n);
    // A cleaned line is already trimmed and holds no byte below 0x20 and no DEL.
    ASSERT_EQ(line, trim_blanks(line));
    for (const char c : line) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F);

    // Limiting already repaired text gives a valid UTF-8 prefix of at most n bytes.
    const std::string limited = byte_length_limit(n, repaired);
    ASSERT_LE(limited.size(), static_cast<std::size_t>(n));
    ASSERT_TRUE(repaired.starts_with(limited));
    ASSERT_TRUE(utf_convert::is_valid_utf8(limited));
  }
}

}  // namespace
}  // namespace valnor
