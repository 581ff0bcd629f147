#pragma once
// The dialogue of the text size: five sizes, each label shown in the size it stands for.

#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <array>
#include <string>

namespace valnor {

struct Zoom_option {
  std::string label;
  double factor = 1.0;
  FLButton<Fl_Radio_Round_Button>* button = nullptr;
};

class Edit_zoom_level_dialogue : public Dialogue_window {
public:
  // The size in use is chosen; a size that is none of the five chooses "&almindelig".
  Edit_zoom_level_dialogue();

  // The chosen size takes the focus as the dialogue comes on screen.
  void show() override;

  // "&Gem": a chosen size other than the one in use becomes the program's style; the caller
  // rebuilds its windows. Closes.
  void save_handler();

  std::array<Zoom_option, 5>& options() { return options_; }

private:
  std::array<Zoom_option, 5> options_;
  Zoom_option* chosen_ = nullptr;
};

}  // namespace valnor
