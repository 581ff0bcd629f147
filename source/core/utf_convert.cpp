/*
 * Decodes UTF-8 into code points, re-encodes them as UTF-16 units, UTF-16 octets or UTF-8, and
 * counts or cuts UTF-8 text by code points. utf8_to_utf32_converter is the only decoder: it keeps
 * a partly read sequence in its members between calls. The UTF-16 converter and the encoder each
 * own one and split code points above U+FFFF into surrogate pairs. The one-call functions build a
 * fresh converter and append one replacement when the input ends inside a sequence. The
 * Windows-1252 table is built once during static initialisation.
 */
#include "core/utf_convert.h"

#include <stdexcept>

#include "core/message_builder.h"

namespace valnor {
namespace {

constexpr char32_t replacement = 0xFFFD;
constexpr char32_t byte_order_mark = 0xFEFF;

bool is_continuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

bool is_surrogate(char32_t code_point) { return code_point >= 0xD800 && code_point <= 0xDFFF; }

// Overlong forms, surrogates and values beyond Unicode are refused here, after the structure
// of the sequence has been accepted.
bool is_valid_for_length(char32_t code, int length) {
  // The decoder checks ranges only once a sequence is complete. For example, C0 80 decodes to 0
  // with length 2 and is refused as overlong.
  switch (length) {
    case 2:
      return code >= 0x80;
    case 3:
      return code >= 0x800 && !is_surrogate(code);
    case 4:
      return code >= 0x10000 && code <= 0x10FFFF;
    default:
      return false;
  }
}

// The decoder never hands out a surrogate or a value above U+10FFFF, so this cannot happen;
// it is kept as a runtime error so that a future change of the decoder cannot write garbage.
[[noreturn]] void illegal_code_point(std::string_view who, char32_t code_point) {
  throw std::runtime_error(Message_builder()
                           << "Internal error: " << who
                           << " received illegal codepoint from utf8_to_utf32_converter: " << std::hex
                           << static_cast<unsigned long>(code_point));
}

}  // namespace

namespace utf_convert {

bool is_valid_utf8(std::string_view bytes) {
  // due counts the continuation bytes still expected. Ending with due above 0 still returns true.
  int due = 0;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      if (due > 0) return false;
    } else if (is_continuation(byte)) {
      if (due == 0) return false;
      --due;
    } else {
      if (due > 0 || byte >= 0xF8) return false;
      // Lead bytes C0 to DF expect 1 more byte, E0 to EF expect 2, and F0 to F7 expect 3. C0 and
      // C1 are accepted here too.
      due = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
    }
  }
  return true;
}

}  // namespace utf_convert

void utf8_to_utf32_converter::close_sequence(std::u32string& output) {
  // A sequence broken off by an ASCII or lead byte yields exactly one U+FFFD, however many of its
  // bytes were read.
  if (remaining_ > 0) {
    output.push_back(replacement);
    remaining_ = 0;
  }
}

std::u32string utf8_to_utf32_converter::operator()(std::string_view bytes) {
  std::u32string output;
  output.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      close_sequence(output);
      output.push_back(byte);
    } else if (is_continuation(byte)) {
      // A continuation byte with no open sequence becomes its own U+FFFD, one per stray byte.
      if (remaining_ == 0) {
        output.push_back(replacement);
        continue;
      }
      // Six bits per continuation byte. For E2 82 AC, code_ goes 2, then 2*64+2=130, then
      // 130*64+44=8364, which is U+20AC.
      code_ = code_ * 64 + (byte & 0x3F);
      if (--remaining_ == 0) output.push_back(is_valid_for_length(code_, length_) ? code_ : replacement);
    } else {
      close_sequence(output);
      if (byte < 0xE0) {
        length_ = 2;
        code_ = byte & 0x1F;
      } else if (byte < 0xF0) {
        length_ = 3;
        code_ = byte & 0x0F;
      } else if (byte < 0xF8) {
        length_ = 4;
        code_ = byte & 0x07;
      } else {
        // F8 to FF can start no sequence. Any pending sequence has already become one U+FFFD, and
        // this byte adds another.
        output.push_back(replacement);
        continue;
      }
      remaining_ = length_ - 1;
    }
  }
  // The check waits for the first call that yields output, so empty calls keep the flag. That
  // first output clears the flag even when it does not begin with U+FEFF.
  if (drop_bom_ && !output.empty()) {
    if (output.front() == byte_order_mark) output.erase(0, 1);
    drop_bom_ = false;
  }
  return output;
}

std::u16string utf8_to_utf16_converter::operator()(std::string_view bytes) {
  const std::u32string code_points = decoder_(bytes);
  std::u16string units;
  units.reserve(code_points.size());
  for (const char32_t c : code_points) {
    if (is_surrogate(c) || c > 0x10FFFF) illegal_code_point("utf8_to_utf16_converter", c);
    if (c < 0x10000) {
      units.push_back(static_cast<char16_t>(c));
    } else if (bmp_only_) {
      // One unit per code point, so the unit count stays equal to the code-point count.
      units.push_back(static_cast<char16_t>(replacement));
    } else {
      // For U+1F600: 0xF600>>10 = 0x3D gives D83D, and 0x1F600&0x3FF = 0x200 gives DE00.
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  return units;
}

void utf16_encoder::append_unit(std::string& output, char16_t unit) const {
  // For the unit 0x20AC, big-endian writes 20 AC and little-endian writes AC 20.
  const auto high = static_cast<char>(unit >> 8);
  const auto low = static_cast<char>(unit & 0xFF);
  if (order_ == Utf16_byte_order::little_endian) {
    output.push_back(low);
    output.push_back(high);
  } else {
    output.push_back(high);
    output.push_back(low);
  }
}

void utf16_encoder::operator()(std::string& output, std::string_view bytes) {
  // Only this call's octets are left in output, but the decoder's pending sequence and the mark
  // flag carry over.
  output.clear();
  for (const char32_t c : decoder_(bytes)) {
    if (is_surrogate(c) || c > 0x10FFFF) illegal_code_point("utf16_encoder", c);
    if (c < 0x10000) {
      append_unit(output, static_cast<char16_t>(c));
    } else {
      append_unit(output, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      append_unit(output, static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  if (add_bom_ && !output.empty()) {
    std::string mark;
    // The mark is built in the encoder's own byte order, so the starts_with test compares like
    // with like.
    append_unit(mark, static_cast<char16_t>(byte_order_mark));
    if (!output.starts_with(mark)) output.insert(0, mark);
    add_bom_ = false;
  }
}

std::u32string utf8_to_utf32(std::string_view bytes) {
  utf8_to_utf32_converter converter(true);
  std::u32string result = converter(bytes);
  // Bytes left open at the end count as one malformed sequence.
  if (converter.inside_sequence()) result.push_back(replacement);
  return result;
}

namespace {

std::u16string utf8_to_utf16_units(std::string_view bytes, bool bmp_only) {
  utf8_to_utf16_converter converter(true, bmp_only);
  std::u16string result = converter(bytes);
  if (converter.inside_sequence()) result.push_back(static_cast<char16_t>(replacement));
  return result;
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view bytes) { return utf8_to_utf16_units(bytes, false); }

std::u16string utf8_to_ucs2(std::string_view bytes) { return utf8_to_utf16_units(bytes, true); }

std::u16string utf8_to_wstring(std::string_view text) { return utf8_to_utf16(text); }

std::string utf8_to_utf16be_octets(std::string_view text) {
  // The decoder drops a leading FE FF, and the encoder then puts exactly one in front.
  utf16_encoder encoder(Utf16_byte_order::big_endian, true, true);
  std::string octets;
  encoder(octets, text);
  // U+FFFD in big-endian order, matching the encoder's octets.
  if (encoder.inside_sequence()) octets += "\xFF\xFD";
  return octets;
}

void utf32_to_utf8(char32_t code_point, std::string& output) {
  const auto put = [&output](char32_t bits) { output.push_back(static_cast<char>(bits)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    // For U+00E9: 0xE9>>6 = 3 gives C3, and 0xE9&0x3F = 0x29 gives A9.
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (is_surrogate(code_point) || code_point > 0x10FFFF) {
    output += replacement_character_text;
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

std::string utf32_to_utf8(std::u32string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char32_t c : text) utf32_to_utf8(c, result);
  return result;
}

std::string utf16_to_utf8(std::u16string_view units) {
  std::string result;
  result.reserve(units.size());
  // A high surrogate is held until the next unit shows whether it is paired.
  bool high_pending = false;
  char32_t pending_bits = 0;
  for (const char16_t unit : units) {
    if (unit < 0xD800 || unit > 0xDFFF) {
      if (high_pending) {
        result += replacement_character_text;
        high_pending = false;
      }
      utf32_to_utf8(unit, result);
    } else if (unit <= 0xDBFF) {
      // Two high surrogates in a row: the first becomes U+FFFD and the second waits.
      if (high_pending) result += replacement_character_text;
      pending_bits = unit & 0x3FF;
      high_pending = true;
    } else if (!high_pending) {
      result += replacement_character_text;
    } else {
      high_pending = false;
      // For D83D DE00: 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
      utf32_to_utf8(0x10000 + (pending_bits << 10) + (unit & 0x3FF), result);
    }
  }
  // A high surrogate at the very end has no partner.
  if (high_pending) result += replacement_character_text;
  return result;
}

std::string wstring_to_utf8(std::u16string_view text) { return utf16_to_utf8(text); }

std::size_t ucs_length(std::string_view bytes) {
  // Malformed bytes count too: each stray lead byte or F8 to FF byte adds one.
  std::size_t count = 0;
  for (const char c : bytes)
    if (!is_continuation(static_cast<unsigned char>(c))) ++count;
  return count;
}

std::size_t char_length_of_leading_ucs_code_points(int n, std::string_view text) {
  int started = 0;
  std::size_t length = 0;
  // The loop stops at the byte that would start code point n+1, so the n-th code point keeps its
  // continuation bytes. For n=1 and C3 A9 'a', it stops at index 2.
  for (; length < text.size(); ++length) {
    if (is_continuation(static_cast<unsigned char>(text[length]))) continue;
    if (started >= n) break;
    ++started;
  }
  return length;
}

std::string leading_ucs_code_points(int n, std::string_view text) {
  return std::string(text.substr(0, char_length_of_leading_ucs_code_points(n, text)));
}

// 0x80 to 0x9F of the code page hold these 27 characters; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are
// undefined and so have no entry.
const std::map<char16_t, unsigned char> unicode_to_windows_1252 = [] {
  std::map<char16_t, unsigned char> table;
  // Printable ASCII and the upper Latin-1 half map to the byte of the same value.
  for (char16_t unit = 0x20; unit <= 0x7E; ++unit) table.emplace(unit, static_cast<unsigned char>(unit));
  for (char16_t unit = 0xA0; unit <= 0xFF; ++unit) table.emplace(unit, static_cast<unsigned char>(unit));
  const std::pair<char16_t, unsigned char> upper_controls_range[] = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
      {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
      {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
      {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
      {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
  };
  // These keys lie outside both identity ranges, so insert never meets an existing key.
  for (const auto& entry : upper_controls_range) table.insert(entry);
  return table;
}();

}  // namespace valnor
