#include "ui_toolkit/style/character_widths.h"

#include <FL/fl_draw.H>

#include <algorithm>

namespace valnor {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes of the character that starts there: a lead byte's continuation bytes go with it,
// any other byte stands alone.
std::size_t character_end(std::string_view text, std::size_t start) {
  std::size_t end = start + 1;
  if (static_cast<unsigned char>(text[start]) >= 0xC0)
    while (end < text.size() && end - start < 4 && is_continuation(static_cast<unsigned char>(text[end]))) ++end;
  return end;
}

}  // namespace

Character_widths::Character_widths(int font, int size) : font_(font), size_(size) { ascii_.fill(-1.0); }

double Character_widths::text_width(std::string_view text) {
  double widest = 0.0;
  double line = 0.0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = character_end(text, start);
    if (text[start] == '\n') {
      widest = std::max(widest, line);
      line = 0.0;
    } else {
      line += character_width(text.substr(start, end - start));
    }
    start = end;
  }
  return std::max(widest, line);
}

double Character_widths::character_width(std::string_view character) {
  const auto first = static_cast<unsigned char>(character.front());
  double* known = nullptr;
  if (character.size() == 1 && first < ascii_.size()) {
    known = &ascii_[first];
  } else {
    std::uint32_t key = 0;
    for (const char byte : character) key = key << 8 | static_cast<unsigned char>(byte);
    known = &others_.try_emplace(key, -1.0).first->second;
  }
  if (*known < 0.0) {
    fl_font(font_, size_);
    *known = fl_width(character.data(), static_cast<int>(character.size()));
  }
  return *known;
}

}  // namespace valnor
