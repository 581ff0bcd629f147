#include "self_check/suites.h"

#include <climits>
#include <gsl/narrow>
#include <string>
#include <string_view>

#include "core/text_cleaning.h"
#include "core/utf_convert.h"
#include "self_check/self_check.h"

namespace valnor {

namespace {

// No limit on the number of code points.
constexpr int unlimited = INT_MAX;

// A view with no characters and no data behind it, as an untouched text field can hand over.
constexpr std::string_view empty_view{};

// 50 one-byte characters.
const std::string ascii_50 = "123456789.123456789.123456789.123456789.123456789.";
// 50 code points in 99 bytes: 49 two-byte letters and a full stop.
const std::string danish_50 =
    "\xC3\xA6\xC3\xB8\xC3\xA5\xC3\x86\xC3\x98\xC3\x85\xC3\xA6\xC3\xB8\xC3\xA5\xC3\x86\xC3\x98\xC3\x85"
    "\xC2\xBD\xC2\xBD\xC2\xBD\xC2\xBD"
    "\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\x96\xC3\x96\xC3\x96\xC3\x96\xC3\x96"
    "\xC3\x86\xC3\x86\xC3\x86\xC3\x86\xC3\x86\xC3\x86\xC3\x86\xC3\x86\xC3\x86\xC3\x86\xC3\x86\xC3\x86\xC3\x86"
    "\xC3\x86\xC3\x86"
    "\xC3\x98\xC3\x98\xC3\x98\xC3\x98\xC3\x98\xC3\x98\xC3\x98\xC3\x98.";

const std::string ae_oe_aa = "\xC3\xA6\xC3\xB8\xC3\xA5";      // æøå
const std::string AE_OE_AA = "\xC3\x86\xC3\x98\xC3\x85";      // ÆØÅ
const std::string devanagari_ha = "\xE0\xA4\xB9";              // ह, three bytes

}  // namespace

void post_test_sanitize() {
  check_equal(sanitize_utf8("", unlimited), "", "sanitize #1a");
  // A lone lead byte becomes one U+FFFD and does not swallow the "æ" after it.
  check_equal(sanitize_utf8("\xC2" + ae_oe_aa, unlimited), std::string(replacement_character_text) + ae_oe_aa,
              "sanitize #1");
  check_equal(sanitize_utf8(empty_view, unlimited), "", "sanitize #1b");

  check_equal(trim_blanks(empty_view), "", "sanitize #2a");
  check_equal(trim_blanks(" \t " + ae_oe_aa + "\t  \t"), ae_oe_aa, "sanitize #2");

  check_equal(sanitize_line("", 256), "", "sanitize #3a");
  check_equal(sanitize_line(" \t \xC3\xA6\x03\xC3\xB8\xC3\xA5\t  \t", 256), ae_oe_aa, "sanitize #3");
  // The control byte goes first, so the limit counts only what is left.
  check_equal(sanitize_line(std::string(200, 'x') + '\x03' + std::string(200, 'x'), 217), std::string(217, 'x'),
              "sanitize #4");

  check_equal(truncate_to_code_points(100, ""), "", "sanitize #5a");
  check_equal(truncate_to_code_points(100, ascii_50 + danish_50 + ascii_50), ascii_50 + danish_50, "sanitize #5");

  check_equal(byte_length_limit(100, ""), "", "sanitize #6a");
  check_equal(gsl::narrow<int>(byte_length_limit(10, devanagari_ha + "xxxxxxx" + devanagari_ha + "x").size()), 10,
              "sanitize #6");
  check_equal(byte_length_limit(10, devanagari_ha + "!!!!" + devanagari_ha + "x"),
              devanagari_ha + "!!!!" + devanagari_ha, "sanitize #7");
  check_equal(byte_length_limit(10, devanagari_ha + "!!!!x" + devanagari_ha), devanagari_ha + "!!!!x", "sanitize #8");

  const std::string danish_letters = ae_oe_aa + AE_OE_AA;
  check_equal(trim_trailing_characters("", danish_letters), "", "sanitize #9a");
  check_equal(trim_trailing_characters("\xC3\x86", danish_letters), "", "sanitize #9b");
  check_equal(trim_trailing_characters(danish_letters + "xyzzy" + danish_letters, danish_letters),
              danish_letters + "xyzzy", "sanitize #9");

  check_equal(to_crlf_line_ends(ae_oe_aa + "\n"), ae_oe_aa + "\r\n", "sanitize #10");
  check_equal(to_crlf_line_ends(ae_oe_aa + "\r\n"), ae_oe_aa + "\r\n", "sanitize #11");

  // Only the ASCII letters change case; the Danish letters keep theirs.
  check_equal(trimmed_lower_case(" \t" + ae_oe_aa + "Zz" + AE_OE_AA + " \t "), ae_oe_aa + "zz" + AE_OE_AA,
              "sanitize #12");
  check_equal(trimmed_upper_case(" \t" + ae_oe_aa + "zZ" + AE_OE_AA + " \t "), ae_oe_aa + "ZZ" + AE_OE_AA,
              "sanitize #13");

  // "æ    æÅ  \t\r\n  Ö ö"
  check_equal(collapse_whitespace("\xC3\xA6    \xC3\xA6\xC3\x85  \t\r\n  \xC3\x96 \xC3\xB6"),
              "\xC3\xA6 \xC3\xA6\xC3\x85 \xC3\x96 \xC3\xB6", "sanitize #14");
}

}  // namespace valnor
