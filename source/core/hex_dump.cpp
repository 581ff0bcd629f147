/*
 * Turns bytes into lines of hexadecimal digits and characters, 16 bytes per line.
 */
#include "core/hex_dump.h"

#include <algorithm>

namespace valnor {

std::string hex_dump(const void* bytes, std::size_t count) {
  static constexpr char digits[] = "0123456789abcdef";
  constexpr std::size_t line_length = 16;
  const auto* data = static_cast<const unsigned char*>(bytes);

  std::string text;
  for (std::size_t start = 0; start < count; start += line_length) {
    const std::size_t end = std::min(start + line_length, count);
    if (start != 0) text += '\n';
    for (std::size_t i = start; i < end; ++i) {
      text += ' ';
      // The high nibble is written first, so the byte 0xA7 gives "a7".
      text += digits[data[i] >> 4];
      text += digits[data[i] & 0x0F];
    }
    // Pads a short last line so its character column lines up; 5 bytes leave 11 missing, which
    // gives 33 blanks.
    text.append(3 * (line_length - (end - start)), ' ');
    text += " '";
    for (std::size_t i = start; i < end; ++i)
      text += (data[i] >= 0x20 && data[i] <= 0x7E) ? static_cast<char>(data[i]) : '.';
    text += '\'';
  }
  return text;
}

}  // namespace valnor
