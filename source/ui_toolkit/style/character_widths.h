#pragma once
// The drawn width of many texts in one font, each character asked of the font once.

#include "core/text_measure.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace valnor {

// The font draws a line as its characters' advances side by side, so a line is as wide as its
// characters together: a column of 50,000 cells is measured from the few dozen characters it
// holds instead of asking the font for every cell. Bytes that are not well-formed UTF-8 are
// measured as the font measures them, each sequence on its own.
class Character_widths : public Text_measure {
public:
  // FLTK's font and size; the font is set again before each character is asked for.
  Character_widths(int font, int size);

  double width(std::string_view text) override;
  std::string font() const override;

private:
  // In 64ths of a pixel, which the font's advances are whole numbers of, so that widths add up
  // as integers do.
  using Units = std::int64_t;

  Units character_width(std::string_view character);

  int font_;
  int size_;
  // Negative where not measured yet: the ASCII characters by their byte (the other bytes
  // always), those of two bytes (Danish letters among them) by the bits of their code point, the
  // rest by their bytes.
  std::array<Units, 256> ascii_;
  std::vector<Units> two_bytes_;
  std::unordered_map<std::uint32_t, Units> others_;
};

}  // namespace valnor
