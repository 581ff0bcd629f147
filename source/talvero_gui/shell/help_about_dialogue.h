#pragma once
// The about dialogue: the version, the conditions of use and the licences, or the version
// history, in a read-only text display.

#include "ui_toolkit/windows/dialogue_window.h"

#include <memory>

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
  // The display lets go of its buffer before the window goes.
  void hide() override;

  Fl_Text_Display& display() { return *display_; }

private:
  void detach_buffer() noexcept;

  std::unique_ptr<Fl_Text_Buffer> about_;
  std::unique_ptr<Fl_Text_Buffer> history_;
  Fl_Text_Display* display_ = nullptr;
  Callback about_call;
  Callback history_call;
  Callback close_call;
};

}  // namespace valnor
