#pragma once
// A text measure that counts characters, for printouts in a font whose characters are all
// equally wide.

#include "core/text_measure.h"

#include <string>
#include <string_view>

namespace valnor {

class Character_count : public Text_measure {
public:
  // The characters (code points) of the text's longest line.
  double width(std::string_view text) override;
  std::string font() const override { return "characters"; }
};

}  // namespace valnor
