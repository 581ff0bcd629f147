#pragma once
// The program's buttons: thin FLTK buttons with a fixed keyboard shortcut or caption. Each
// copies its caption, and runs its Callback (callbacks.h) when one is given; without one it
// keeps FLTK's default callback and does nothing visible.
//
// Enter and Escape are shortcuts of the window, so OK and Cancel answer them wherever the
// focus is. A "&" in a caption underlines the next letter, which then acts as a shortcut too.

#include "ui_toolkit/windows/callbacks.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Radio_Round_Button.H>

#include <string>

namespace valnor {

inline constexpr const char* ok_caption = "OK (Enter)";
inline constexpr const char* cancel_caption = "Fortryd (Esc)";
inline constexpr const char* print_caption = "Udskriv (ctrl+P)";

class Button : public Fl_Button {
public:
  Button(int x, int y, int w, int h, const std::string& caption, Callback* callback);
};

// Answers Enter.
class Return_button : public Button {
public:
  Return_button(int x, int y, int w, int h, const std::string& caption, Callback* callback);
};

// "OK (Enter)".
class OK_button : public Return_button {
public:
  OK_button(int x, int y, int w, int h, Callback* callback);
};

// Answers Escape. "Fortryd (Esc)" unless the dialogue says "Tilbage (Esc)" or "Luk (Esc)".
class Cancel_button : public Button {
public:
  Cancel_button(int x, int y, int w, int h, const std::string& caption, Callback* callback);
};

// "Udskriv (ctrl+P)", answering Ctrl+P.
class Print_button : public Button {
public:
  Print_button(int x, int y, int w, int h, Callback* callback);
};

// A check box (Fl_Check_Button) or a radio button (Fl_Radio_Round_Button) with an optional
// shortcut; 0 means none.
template <class B>
class FLButton : public B {
public:
  FLButton(int x, int y, int w, int h, const std::string& caption, Callback* callback, int shortcut)
      : B(x, y, w, h) {
    this->copy_label(caption.c_str());
    set_callback(*this, callback);
    if (shortcut != 0) this->shortcut(shortcut);
  }
};

extern template class FLButton<Fl_Check_Button>;
extern template class FLButton<Fl_Radio_Round_Button>;

}  // namespace valnor
