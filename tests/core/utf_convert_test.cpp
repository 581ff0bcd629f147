#include "core/utf_convert.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace valnor {
namespace {

TEST(utf_convert_test, code_points_encode_to_their_shortest_form_and_decode_back) {
  struct Case {
    char32_t code_point;
    std::string bytes;
  };
  const Case cases[] = {
      {0x61, "a"},                     // one byte
      {0xA2, "\xC2\xA2"},              // two bytes
      {0x939, "\xE0\xA4\xB9"},         // three bytes, Devanagari
      {0x20AC, "\xE2\x82\xAC"},        // euro sign
      {0xD55C, "\xED\x95\x9C"},        // just below the surrogates
      {0x10348, "\xF0\x90\x8D\x88"},   // four bytes
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},  // the last code point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned long>(c.code_point));
    std::string encoded = "x";
    utf32_to_utf8(c.code_point, encoded);
    EXPECT_EQ(encoded, "x" + c.bytes);
    EXPECT_EQ(utf8_to_utf32(c.bytes), std::u32string(1, c.code_point));
  }
  EXPECT_EQ(utf32_to_utf8(std::u32string_view()), "");
}

TEST(utf_convert_test, values_that_are_no_characters_encode_as_the_replacement) {
  for (const char32_t value : {0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(static_cast<unsigned long>(value));
    std::string encoded;
    utf32_to_utf8(value, encoded);
    EXPECT_EQ(encoded, replacement_character_text);
  }
  EXPECT_EQ(utf32_to_utf8(U"a\xD800z"), "a\xEF\xBF\xBDz");
}

TEST(utf_convert_test, decoding_replaces_each_ill_formed_piece_once) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"\xC2\x41", U"\xFFFD\x41"},                  // sequence broken by an ASCII byte
      {"\xC0\x80", U"\xFFFD"},                      // overlong NUL
      {"\xE0\x82\xA2", U"\xFFFD"},                  // overlong three-byte cent sign
      {"\xF0\x8F\xBF\xBF", U"\xFFFD"},              // overlong four-byte U+FFFF
      {"\xED\xA0\x80", U"\xFFFD"},                  // encoded surrogate
      {"\xF4\x90\x80\x80", U"\xFFFD"},              // above U+10FFFF
      {"\x80\x80", U"\xFFFD\xFFFD"},                // two stray continuation bytes
      {"\xE2\x82", U"\xFFFD"},                      // cut by the end of the input
      {"\xE2\x82\xC3\xA6", U"\xFFFD\xE6"},          // cut by the next lead byte
      {"\xF8\x88\x80\x80\x80", U"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},  // five-byte forms are not UTF-8
      {"\xFF", U"\xFFFD"},                          // never a lead byte
      {"\xEF\xBB\xBF\x41", U"\x41"},                // a leading byte-order mark is dropped
      {"\x41\xEF\xBB\xBF", U"\x41\xFEFF"},          // one further on stays
      {"\xEF\xBB\xBF\xEF\xBB\xBF", U"\xFEFF"},      // only the first is dropped
      {"", U""},                                    // nothing in, nothing out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(utf8_to_utf32(c.bytes), c.expected);
  }
}

TEST(utf_convert_test, supplementary_characters_become_pairs_or_the_replacement) {
  const std::string gothic_letter = "\xF0\x90\x8D\x88";
  EXPECT_EQ(utf8_to_utf16(gothic_letter), (std::u16string{0xD800, 0xDF48}));
  EXPECT_EQ(utf8_to_ucs2(gothic_letter), std::u16string(1, 0xFFFD));
  EXPECT_EQ(utf8_to_utf16("a\xE2\x82"), (std::u16string{u'a', 0xFFFD}));
  EXPECT_EQ(utf8_to_ucs2("\xEF\xBB\xBF\xC3\xA6"), u"æ");
}

TEST(utf_convert_test, utf16_octets_carry_the_mark_of_their_byte_order) {
  EXPECT_EQ(utf8_to_utf16be_octets("\xC2\xA2"), std::string("\xFE\xFF\x00\xA2", 4));
  EXPECT_EQ(utf8_to_utf16be_octets("\xF0\x90\x8D\x88"), std::string("\xFE\xFF\xD8\x00\xDF\x48", 6));
  EXPECT_EQ(utf8_to_utf16be_octets("A\xE2\x82"), std::string("\xFE\xFF\x00\x41\xFF\xFD", 6));
  // Nothing to encode gives nothing at all, not a lone mark.
  EXPECT_EQ(utf8_to_utf16be_octets(""), "");
  EXPECT_EQ(utf8_to_utf16be_octets("\xEF\xBB\xBF"), "");

  utf16_encoder little(Utf16_byte_order::little_endian, true);
  std::string octets = "left over";
  little(octets, "\xC2\xA2");
  EXPECT_EQ(octets, std::string("\xFF\xFE\xA2\x00", 4));
  little(octets, "a");
  EXPECT_EQ(octets, std::string("a\x00", 2)) << "the mark is written once per encoder";

  // A text that begins with U+FEFF already carries the mark and gets no second one.
  utf16_encoder keeping_mark(Utf16_byte_order::big_endian, true);
  keeping_mark(octets, "\xEF\xBB\xBF"
                       "a");
  EXPECT_EQ(octets, std::string("\xFE\xFF\x00\x61", 4));

  // An empty call leaves the mark for the first call that writes something.
  utf16_encoder late(Utf16_byte_order::big_endian, true);
  late(octets, "");
  EXPECT_EQ(octets, "");
  late(octets, "a");
  EXPECT_EQ(octets, std::string("\xFE\xFF\x00\x61", 4));
}

TEST(utf_convert_test, utf16_decoding_replaces_unpaired_surrogates) {
  struct Case {
    std::u16string units;
    std::string expected;
  };
  const Case cases[] = {
      {{0xD800, 0x0041}, "\xEF\xBF\xBD\x41"},              // high surrogate broken by a letter
      {{0xDC00}, "\xEF\xBF\xBD"},                          // lone low surrogate
      {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},              // the last code point
      {{0x0041, 0xD800}, "A\xEF\xBF\xBD"},                 // high surrogate at the end
      {{0xD800, 0xD800, 0xDC00}, "\xEF\xBF\xBD\xF0\x90\x80\x80"},  // the second high one pairs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(utf16_to_utf8(c.units), c.expected);
  }
  const std::string danish = "åh, jeg dør";
  EXPECT_EQ(danish.size(), 13u);
  EXPECT_EQ(utf8_to_wstring(danish).size(), 11u);
  EXPECT_EQ(wstring_to_utf8(utf8_to_wstring(danish)), danish);
}

TEST(utf_convert_test, validity_is_structural_only) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},                  // empty
      {"\x41\xC3", true},          // cut at the end is accepted
      {"\xC0\x80", true},          // overlong passes the structural test
      {"\xED\xA0\x80", true},      // so does a surrogate
      {"\xC3\x41", false},         // ASCII where a continuation is due
      {"\x80", false},             // stray continuation byte
      {"\xF8", false},             // no such lead byte
      {"\xC3\xC3", false},         // lead byte where a continuation is due
      {"\xC3\xA6\xC3\xB8", true},  // æø
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(utf_convert::is_valid_utf8(c.bytes), c.valid);
  }
}

TEST(utf_convert_test, counting_and_cutting_go_by_code_points) {
  EXPECT_EQ(ucs_length("Aæueåæøiæå, æa"), 14u);
  EXPECT_EQ(leading_ucs_code_points(7, "Æblegrøden"), "Æblegrø");
  EXPECT_EQ(char_length_of_leading_ucs_code_points(6, "a£ह€한𐍈bcdef"), 16u);
  EXPECT_EQ(leading_ucs_code_points(100, "kort"), "kort");
  EXPECT_EQ(leading_ucs_code_points(0, "æble"), "");
  EXPECT_EQ(leading_ucs_code_points(-3, "æble"), "");
  // Continuation bytes with no lead byte in front belong to no code point and are kept.
  EXPECT_EQ(leading_ucs_code_points(0, "\x80\x80x"), "\x80\x80");
  EXPECT_EQ(leading_ucs_code_points(1, "\x80"
                                       "ab"),
            "\x80"
            "a");
  EXPECT_EQ(truncate_to_code_points(2, "øøø"), "øø");
}

TEST(utf_convert_test, windows_1252_table_holds_exactly_the_printable_characters) {
  EXPECT_EQ(unicode_to_windows_1252.size(), 218u);
  struct Case {
    char16_t unit;
    int byte;  // -1: no entry
  };
  const Case cases[] = {
      {0x20AC, 0x80},  // euro sign
      {0x201A, 0x82},  // first after the undefined 0x81
      {0x00E6, 0xE6},  // æ is its own byte
      {0x0178, 0x9F},  // last of the upper range
      {0x0020, 0x20},  // space
      {0x007E, 0x7E},  // tilde
      {0x00A0, 0xA0},  // no-break space
      {0x0081, -1},    // undefined in the code page
      {0x0009, -1},    // control characters have no entry
      {0x007F, -1},    // nor has DEL
      {0x0100, -1},    // nor anything outside the code page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unit));
    const auto entry = unicode_to_windows_1252.find(c.unit);
    if (c.byte < 0)
      EXPECT_EQ(entry, unicode_to_windows_1252.end());
    else
      EXPECT_EQ(entry != unicode_to_windows_1252.end() ? entry->second : -1, c.byte);
  }
  for (const int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
    for (const auto& [unit, byte] : unicode_to_windows_1252) EXPECT_NE(byte, undefined);
}

// Byte soup that hits the decoder's corners far more often than uniform bytes would.
std::string random_bytes(std::mt19937& generator) {
  static const std::string pieces[] = {
      "a", " ", "\xC3\xA6", "\xC3\xB8", "\xC3\xA5", "\xE2\x82\xAC", "\xF0\x90\x8D\x88",
      "\xEF\xBB\xBF", "\xED\xA0\x80", "\xC0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80", "\xF8", "\xFF",
  };
  std::uniform_int_distribution<int> length(0, 24);
  std::uniform_int_distribution<int> kind(0, 1);
  std::uniform_int_distribution<int> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes;
  for (int i = length(generator); i > 0; --i) {
    if (kind(generator) == 0)
      bytes.push_back(static_cast<char>(byte(generator)));
    else
      bytes += pieces[piece(generator)];
  }
  return bytes;
}

TEST(utf_convert_test, repaired_text_round_trips_through_utf16_and_utf32) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 generator(seed);
    for (int i = 0; i < 2000; ++i) {
      const std::string bytes = random_bytes(generator);
      SCOPED_TRACE(testing::PrintToString(bytes));
      const std::string text = utf32_to_utf8(utf8_to_utf32(bytes));
      ASSERT_TRUE(utf_convert::is_valid_utf8(text));
      // Every conversion drops one leading U+FEFF, which repair can leave when the input had two.
      const std::string expected = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
      ASSERT_EQ(utf32_to_utf8(utf8_to_utf32(text)), expected);
      ASSERT_EQ(wstring_to_utf8(utf8_to_wstring(text)), expected);
      ASSERT_EQ(utf8_to_utf32(text).size(), ucs_length(expected));

      const std::u16string units = utf8_to_utf16(expected);
      std::string big_endian;
      for (const char16_t unit : units) {
        big_endian.push_back(static_cast<char>(unit >> 8));
        big_endian.push_back(static_cast<char>(unit & 0xFF));
      }
      ASSERT_EQ(utf8_to_utf16be_octets(expected), units.empty() ? "" : "\xFE\xFF" + big_endian);
    }
  }
}

TEST(utf_convert_test, streaming_in_pieces_decodes_like_one_call) {
  std::mt19937 generator(42);
  for (int i = 0; i < 1000; ++i) {
    const std::string bytes = random_bytes(generator);
    SCOPED_TRACE(testing::PrintToString(bytes));
    utf8_to_utf32_converter whole(true);
    const std::u32string expected32 = whole(bytes);
    utf8_to_utf16_converter whole16(true);
    const std::u16string expected16 = whole16(bytes);
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
      utf8_to_utf32_converter pieces(true);
      std::u32string got = pieces(std::string_view(bytes).substr(0, split));
      got += pieces(std::string_view(bytes).substr(split));
      ASSERT_EQ(got, expected32) << "split at " << split;
      ASSERT_EQ(pieces.inside_sequence(), whole.inside_sequence());

      utf8_to_utf16_converter pieces16(true);
      std::u16string got16 = pieces16(std::string_view(bytes).substr(0, split));
      got16 += pieces16(std::string_view(bytes).substr(split));
      ASSERT_EQ(got16, expected16) << "split at " << split;
    }
  }
}

}  // namespace
}  // namespace valnor
