#include "self_check/suites.h"

#include <gsl/narrow>
#include <string>

#include "core/utf_convert.h"
#include "self_check/self_check.h"

namespace valnor {

namespace {

std::string utf8_of(char32_t code_point) {
  std::string text;
  utf32_to_utf8(code_point, text);
  return text;
}

// "åh, jeg dør": the Danish letters need two UTF-8 bytes but one UTF-16 unit each.
const std::u16string oh_i_die_units = u"\u00E5h, jeg d\u00F8r";
const std::string oh_i_die_utf8 = "\xC3\xA5h, jeg d\xC3\xB8r";

}  // namespace

void post_test_utf_conversions() {
  // One character of each UTF-8 length: a ¢ ह € 한 𐍈; the last needs a surrogate pair in UTF-16.
  check_equal(utf8_of(U'\u0061'), "a", "utf32_to_utf8 #1");
  check_equal(utf32_to_utf8(std::u32string()), "", "utf32_to_utf8 #1a");
  check_equal(utf8_of(U'\u00A2'), "\xC2\xA2", "utf32_to_utf8 #2");
  check_equal(utf8_of(U'\u0939'), "\xE0\xA4\xB9", "utf32_to_utf8 #3");
  check_equal(utf8_of(U'\u20AC'), "\xE2\x82\xAC", "utf32_to_utf8 #4");
  check_equal(utf8_of(U'\uD55C'), "\xED\x95\x9C", "utf32_to_utf8 #5");
  check_equal(utf8_of(U'\U00010348'), "\xF0\x90\x8D\x88", "utf32_to_utf8 #6");

  check_equal(utf8_to_utf32("a"), U"\u0061", "utf8_to_utf32 #1");
  check_equal(utf8_to_utf32(""), U"", "utf8_to_utf32 #1a");
  check_equal(utf8_to_utf32("\xC2\xA2"), U"\u00A2", "utf8_to_utf32 #2");
  check_equal(utf8_to_utf32("\xE0\xA4\xB9"), U"\u0939", "utf8_to_utf32 #3");
  check_equal(utf8_to_utf32("\xE2\x82\xAC"), U"\u20AC", "utf8_to_utf32 #4");
  check_equal(utf8_to_utf32("\xED\x95\x9C"), U"\uD55C", "utf8_to_utf32 #5");
  check_equal(utf8_to_utf32("\xF0\x90\x8D\x88"), U"\U00010348", "utf8_to_utf32 #1");

  // "Aæueåæøiæå, æa": seven two-byte letters and seven one-byte characters.
  check_equal(gsl::narrow<int>(ucs_length("A\xC3\xA6ue\xC3\xA5\xC3\xA6\xC3\xB8i\xC3\xA6\xC3\xA5, \xC3\xA6" "a")), 14,
              "ucs_length 1");
  // "Æblegrøden" cut after "ø": both bytes of "ø" stay.
  check_equal(leading_ucs_code_points(7, "\xC3\x86" "blegr\xC3\xB8" "den"), "\xC3\x86" "blegr\xC3\xB8",
              "leading_ucs_code_points 1");
  // "a£ह€한𐍈bcdef": the first six code points take 1 + 2 + 3 + 3 + 3 + 4 bytes.
  check_equal(gsl::narrow<int>(char_length_of_leading_ucs_code_points(
                  6, "a\xC2\xA3\xE0\xA4\xB9\xE2\x82\xAC\xED\x95\x9C\xF0\x90\x8D\x88" "bcdef")),
              16, "char_length_of_leading_ucs_code_points 1");

  check_equal(utf8_to_utf16be_octets("\xC2\xA2"), std::string("\xFE\xFF\x00\xA2", 4), "utf8_to_utf16be_octets #1");
  {
    utf16_encoder encoder(Utf16_byte_order::little_endian, true);
    std::string octets;
    encoder(octets, "\xC2\xA2");
    if (encoder.inside_sequence()) octets += "\xFD\xFF";
    check_equal(octets, std::string("\xFF\xFE\xA2\x00", 4), "utf8_to_utf16be_octets #2");
  }

  check_equal(utf8_to_wstring(oh_i_die_utf8), oh_i_die_units, "utf8_to_wstring");
  check_equal(wstring_to_utf8(oh_i_die_units), oh_i_die_utf8, "wstring_to_utf8");
}

}  // namespace valnor
