#pragma once
// The drawn width of many texts in one font, each character asked of the font once.

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace valnor {

// The font draws a line as its characters' advances side by side, so a line is as wide as its
// characters together: a column of 50,000 cells is measured from the few dozen characters it
// holds instead of asking the font for every cell. Bytes that are not well-formed UTF-8 are
// measured as the font measures them, each sequence on its own.
class Character_widths {
public:
  // FLTK's font and size; the font is set again before each character is asked for.
  Character_widths(int font, int size);

  // The width of the text's widest line (lines end at '\n').
  double text_width(std::string_view text);

private:
  double character_width(std::string_view character);

  int font_;
  int size_;
  // Negative where not measured yet.
  std::array<double, 128> ascii_;
  // By the bytes of the character's UTF-8 sequence.
  std::unordered_map<std::uint32_t, double> others_;
};

}  // namespace valnor
