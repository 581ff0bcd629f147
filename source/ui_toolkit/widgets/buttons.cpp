/*
 * Constructs the program's buttons. Button copies the caption and installs the callback; each
 * subclass adds only a fixed caption, a shortcut, or both. OK_button gets Enter through
 * Return_button, Cancel_button gets Escape and Print_button Ctrl+P. The two FLButton
 * instantiations are compiled here, matching the extern declarations of the header.
 */
#include "ui_toolkit/widgets/buttons.h"

namespace valnor {

namespace {
// The carriage return that Enter types, so the main Enter key and the keypad's both answer.
constexpr int enter_key = '\r';
}  // namespace

Button::Button(int x, int y, int w, int h, const std::string& caption, Callback* callback)
    : Fl_Button(x, y, w, h) {
  copy_label(caption.c_str());
  set_callback(*this, callback);
}

Return_button::Return_button(int x, int y, int w, int h, const std::string& caption, Callback* callback)
    : Button(x, y, w, h, caption, callback) {
  shortcut(enter_key);
}

OK_button::OK_button(int x, int y, int w, int h, Callback* callback)
    : Return_button(x, y, w, h, ok_caption, callback) {}

Cancel_button::Cancel_button(int x, int y, int w, int h, const std::string& caption, Callback* callback)
    : Button(x, y, w, h, caption, callback) {
  shortcut(FL_Escape);
}

Print_button::Print_button(int x, int y, int w, int h, Callback* callback)
    : Button(x, y, w, h, print_caption, callback) {
  shortcut(FL_CTRL | 'p');
}

template class FLButton<Fl_Check_Button>;
template class FLButton<Fl_Radio_Round_Button>;

}  // namespace valnor
