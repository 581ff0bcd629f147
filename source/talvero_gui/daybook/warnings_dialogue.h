#pragma once
// The list of possible mistakes that the posting check found in the daybook: the user goes
// on ("&Ja, det er meningen!") or goes back.

#include "ui_toolkit/windows/dialogue_window.h"

#include <string>

class Fl_Text_Display;

namespace valnor {

class Warnings_dialogue : public Dialogue_window {
public:
  // Sets the flag to false; only "&Ja, det er meningen!" sets it to true.
  Warnings_dialogue(const std::string& warnings, bool* go_on);
  ~Warnings_dialogue() override;

private:
  bool* go_on_;
  Fl_Text_Display* display_ = nullptr;
};

// Runs the dialogue modally on the caller's stack.
void run_warnings_dialogue(const std::string& warnings, bool& go_on);

}  // namespace valnor
