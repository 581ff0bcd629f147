#include "ui_toolkit/style/character_widths.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

namespace valnor {

namespace {

constexpr double units_per_pixel = 64.0;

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

Character_widths::Character_widths(int font, int size) : font_(font), size_(size), two_bytes_(2048, -1) {
  ascii_.fill(-1);
}

// Most characters of a column are ASCII, each one byte: once measured, they are added up
// without working out where a character ends. A line end and the bytes of longer characters
// are never measured as one byte, so they are not among them.
double Character_widths::width(std::string_view text) {
  Units widest = 0;
  Units line = 0;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    if (const Units known = ascii_[static_cast<unsigned char>(*at)]; known >= 0) {
      line += known;
      ++at;
    } else if (*at == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++at;
    } else {
      const std::size_t start = static_cast<std::size_t>(at - text.data());
      const std::size_t stop = character_end(text, start);
      line += character_width(text.substr(start, stop - start));
      at = text.data() + stop;
    }
  }
  return static_cast<double>(std::max(widest, line)) / units_per_pixel;
}

std::string Character_widths::font() const { return std::to_string(font_) + "/" + std::to_string(size_); }

Character_widths::Units Character_widths::character_width(std::string_view character) {
  const auto first = static_cast<unsigned char>(character.front());
  Units* known = nullptr;
  if (character.size() == 1 && first < 0x80) {
    known = &ascii_[first];
  } else if (character.size() == 2 && first < 0xE0) {
    known = &two_bytes_[static_cast<std::size_t>((first & 0x1F) << 6 | (static_cast<unsigned char>(character[1]) & 0x3F))];
  } else {
    std::uint32_t key = 0;
    for (const char byte : character) key = key << 8 | static_cast<unsigned char>(byte);
    known = &others_.try_emplace(key, -1).first->second;
  }
  if (*known < 0) {
    fl_font(font_, size_);
    *known = std::llround(fl_width(character.data(), static_cast<int>(character.size())) * units_per_pixel);
  }
  return *known;
}

}  // namespace valnor
