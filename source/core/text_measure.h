#pragma once
// How wide a font draws texts, for headless code that picks the widest of many: a table hands
// the measure of its font to the rows it shows, which need no window to use it.

#include <string>
#include <string_view>

namespace valnor {

class Text_measure {
public:
  virtual ~Text_measure() = default;

  // The width of the text's widest line (lines end at '\n').
  virtual double width(std::string_view text) = 0;
  // The font and its size: two measures of one font give every text the same width, so what
  // one measured holds for the other.
  virtual std::string font() const = 0;
};

}  // namespace valnor
