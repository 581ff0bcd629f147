#pragma once
// A user's gestures, sent through FLTK's own event handling (Fl::handle), so a test goes
// the way a user's keys and clicks go: focus, shortcuts, callbacks and the dispatcher.

#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace valnor::testing {

// Runs the event loop until the condition holds, at most for the bound; answers whether it
// holds. The bound only ends a test that would otherwise hang.
bool run_until(const std::function<bool()>& condition, double bound_seconds = 10.0);

// Shows the window and runs the event loop until it is on screen and drawn.
void show_and_wait(Fl_Window& window);

// Gives the widget the focus as Tab gives it, and types the text into it one character at a
// time; an input's old text is selected by the Tab, so the typing replaces it.
void type_into(Fl_Widget& widget, std::string_view text);

// Presses and releases a key (an FLTK key number: FL_Tab, FL_Enter, FL_Escape, FL_F + 2,
// 'p' …) in the window, with modifiers such as FL_SHIFT or FL_CTRL held. Answers whether
// the key-down was handled.
int press_key(Fl_Window& window, int key, int state = 0);

// Presses and releases the left mouse button over the middle of the widget.
void click(Fl_Widget& widget);

// Presses and releases a mouse button (FL_LEFT_MOUSE, FL_RIGHT_MOUSE …) at the point, given
// relative to the widget's top-left corner; with double_click, the second click of a pair.
void click_at(Fl_Widget& widget, int x, int y, int button = FL_LEFT_MOUSE, bool double_click = false);

// The first button below the group whose caption is exactly the label ("Sle&t"), or null.
Fl_Button* find_button(Fl_Group& group, std::string_view label);

// The first widget of the type below the group, or null.
template <class T>
T* find_widget(Fl_Group& group) {
  for (int i = 0; i < group.children(); ++i) {
    if (auto* found = dynamic_cast<T*>(group.child(i))) return found;
    if (Fl_Group* inner = group.child(i)->as_group())
      if (T* found = find_widget<T>(*inner)) return found;
  }
  return nullptr;
}

// Clicks the button with this caption in the window; a window without one is a test failure
// and is closed.
void click_button_or_close(Fl_Window& window, std::string_view label);

// Every caption and every text display's text below the group, in the order of the widgets.
std::vector<std::string> shown_texts(Fl_Group& group);

// Answers the next modal window: from a time-out, once the window is on screen, the action
// runs on it; the window's title and texts are kept for the test to look at. Make the
// answer before the call that runs the modal window, and keep it until that call returns.
class Modal_answer {
public:
  explicit Modal_answer(std::function<void(Fl_Window&)> action);
  ~Modal_answer();
  Modal_answer(const Modal_answer&) = delete;
  Modal_answer& operator=(const Modal_answer&) = delete;

  bool answered() const { return answered_; }
  const std::string& title() const { return title_; }
  const std::vector<std::string>& texts() const { return texts_; }

private:
  static void poll(void* data);

  std::function<void(Fl_Window&)> action_;
  bool answered_ = false;
  std::string title_;
  std::vector<std::string> texts_;
};

// Clicks the button with this caption; a window without one is a test failure and is closed.
Modal_answer answer_modal_with(std::string label);

// Presses the key in the modal window.
Modal_answer answer_modal_with_key(int key);

}  // namespace valnor::testing
