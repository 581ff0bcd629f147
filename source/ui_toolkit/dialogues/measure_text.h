#pragma once
// The size a text takes in the style's font, as the message boxes size themselves by it.

#include <string_view>

namespace valnor {

struct Text_size {
  int w = 0;
  int h = 0;
  friend bool operator==(const Text_size&, const Text_size&) = default;
};

// Lines end at "\n", and a final "\n" starts no further line. The width is the widest line's
// plus two digit widths of room; the height is the first line's (text_height when it is
// empty) plus text_height for each further line. The empty text measures two digit widths
// by 0.
Text_size measure_text(std::string_view text);

}  // namespace valnor
