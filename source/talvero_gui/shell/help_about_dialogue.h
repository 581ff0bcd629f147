#pragma once
// The about dialogue: the version, the conditions of use and the licences, or the version
// history, in a read-only text display.

#include "ui_toolkit/windows/dialogue_window.h"

class Fl_Text_Buffer;
class Fl_Text_Display;

namespace valnor {

class Installation;

class Help_about_dialogue : public Dialogue_window {
public:
  // Opens on the about text.
  explicit Help_about_dialogue(const Installation& installation);
  ~Help_about_dialogue() override;

  void show_about_handler();
  void show_history_handler();

  Fl_Text_Display& display() { return *display_; }

private:
  Fl_Text_Buffer& about_;
  Fl_Text_Buffer& history_;
  Fl_Text_Display* display_ = nullptr;
};

}  // namespace valnor
