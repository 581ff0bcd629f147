#pragma once
// The internal-error box: the apology and the fault's description in a text the user can
// copy, shown before the program ends (fatal_internal_error of the core) or goes on.

#include "ui_toolkit/windows/dialogue_window.h"

#include <string>

class Fl_Text_Display;

namespace valnor {

inline constexpr const char* fatal_error_title = "Ups... Intern fejl! - Talvero lukkes";
inline constexpr const char* continued_error_title = "Ups... Intern fejl!";

// A read-only text over the button "OK (Enter)"; the text takes the room when the box is
// resized.
class Error_dialogue : public Dialogue_window {
public:
  Error_dialogue(const std::string& title, const std::string& text);

private:
  Fl_Text_Display* display_;
};

// Shows the box modally.
void run_error_dialogue(const std::string& title, const std::string& text);

// Makes fatal_internal_error show the box titled "Ups... Intern fejl! - Talvero lukkes"
// before the program ends. Called once at start-up; only the user-interface thread shows it.
void install_internal_error_box();

// The first call of the run logs "Internal error: <text>" at error level and shows the box
// titled "Ups... Intern fejl!", which says the program will try to go on; every later call
// does nothing at all. Called from another thread than the user interface's, it only logs.
void report_internal_error_and_continue(const std::string& text);

}  // namespace valnor
