/*
 * Decodes the UTF-8 text to code points first, so a multibyte character is tested as one value
 * against the range, with both bounds included.
 */
#include "ui_toolkit/fields/typed_text.h"

#include "core/utf_convert.h"

#include <algorithm>

namespace valnor {

bool contains_private_use_character(std::string_view text) {
  const std::u32string code_points = utf8_to_utf32(text);
  return std::any_of(code_points.begin(), code_points.end(),
                     [](char32_t c) { return c >= U'\uE000' && c <= U'\uF8FF'; });
}

}  // namespace valnor
