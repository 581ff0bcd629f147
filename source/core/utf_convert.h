#pragma once
// Conversions between UTF-8, UTF-16 and UTF-32, code-point counting, and the Windows-1252 table.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace valnor {

// Every conversion puts U+FFFD, written thus in UTF-8, in place of input that is not well formed.
inline constexpr std::string_view replacement_character_text = "\xEF\xBF\xBD";

namespace utf_convert {

// Structural test only: overlong forms, surrogates and values above U+10FFFF pass, and so
// does a sequence cut off by the end of the bytes. Callers that must not see those repair
// the text with sanitize_utf8 afterwards.
bool is_valid_utf8(std::string_view bytes);

}  // namespace utf_convert

// Streaming UTF-8 decoder. A sequence cut by the end of one call's bytes continues with the
// next call's bytes, so a stream can be decoded in whatever pieces it arrives.
class utf8_to_utf32_converter {
public:
  // With drop_bom, a U+FEFF at the start of the first call that yields anything is removed.
  explicit utf8_to_utf32_converter(bool drop_bom = false) : drop_bom_(drop_bom) {}

  std::u32string operator()(std::string_view bytes);

  // True while the bytes given so far end inside a sequence.
  bool inside_sequence() const { return remaining_ > 0; }

private:
  void close_sequence(std::u32string& output);

  int remaining_ = 0;
  int length_ = 0;
  char32_t code_ = 0;
  bool drop_bom_;
};

// Streaming UTF-8 to UTF-16 units, for the console and every other UTF-16 interface.
class utf8_to_utf16_converter {
public:
  // With bmp_only, a code point above U+FFFF becomes the unit FFFD instead of a surrogate pair,
  // for consumers that only understand the Basic Multilingual Plane.
  explicit utf8_to_utf16_converter(bool drop_bom = false, bool bmp_only = false)
      : decoder_(drop_bom), bmp_only_(bmp_only) {}

  std::u16string operator()(std::string_view bytes);

  bool inside_sequence() const { return decoder_.inside_sequence(); }

private:
  utf8_to_utf32_converter decoder_;
  bool bmp_only_;
};

enum class Utf16_byte_order { big_endian = 1, little_endian = 2 };

// Streaming UTF-8 to UTF-16 octets, as PDF text strings want them.
class utf16_encoder {
public:
  // With add_bom, the first call that yields anything puts the byte order's mark in front
  // unless the octets already begin with it.
  utf16_encoder(Utf16_byte_order order, bool add_bom, bool drop_bom = false)
      : order_(order), add_bom_(add_bom), decoder_(drop_bom) {}

  // Replaces the contents of output by the octets of the bytes.
  void operator()(std::string& output, std::string_view bytes);

  // True while the bytes given so far end inside a UTF-8 sequence.
  bool inside_sequence() const { return decoder_.inside_sequence(); }

private:
  void append_unit(std::string& output, char16_t unit) const;

  Utf16_byte_order order_;
  bool add_bom_;
  utf8_to_utf32_converter decoder_;
};

// One-call conversions. Each starts afresh, drops a U+FEFF at the very start, and ends a
// sequence cut by the end of the input with one replacement character.
std::u32string utf8_to_utf32(std::string_view bytes);
std::u16string utf8_to_utf16(std::string_view bytes);
std::u16string utf8_to_ucs2(std::string_view bytes);
std::u16string utf8_to_wstring(std::string_view text);
// Big-endian, with the mark FE FF in front when there is any output.
std::string utf8_to_utf16be_octets(std::string_view text);

// Appends the code point's UTF-8 form; a surrogate or a value above U+10FFFF appends U+FFFD.
void utf32_to_utf8(char32_t code_point, std::string& output);
std::string utf32_to_utf8(std::u32string_view text);

// Unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::u16string_view units);
std::string wstring_to_utf8(std::u16string_view text);

// Counting and cutting by code points: every byte that is not a continuation byte starts one.
std::size_t ucs_length(std::string_view bytes);
// Continuation bytes at the very start of the text are kept; n of 0 or less keeps only those.
std::string leading_ucs_code_points(int n, std::string_view text);
std::size_t char_length_of_leading_ucs_code_points(int n, std::string_view text);
inline std::string truncate_to_code_points(int n, std::string_view text) {
  return leading_ucs_code_points(n, text);
}

// The printable characters of the Windows-1252 code page, from UTF-16 unit to byte. Control
// characters and the five bytes the code page leaves undefined have no entry; the caller
// decides what to write for a unit without one. Filled before main runs, read-only after.
extern const std::map<char16_t, unsigned char> unicode_to_windows_1252;

}  // namespace valnor
