#pragma once
// A user's gestures, sent through FLTK's own event handling (Fl::handle), so a test goes
// the way a user's keys and clicks go: focus, shortcuts, callbacks and the dispatcher.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <cstddef>
#include <functional>
#include <map>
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

// Moves the mouse to the point, presses the left button, drags it to the second point and
// releases it there; the points are relative to the widget's top-left corner.
void drag_mouse(Fl_Widget& widget, int x, int y, int to_x, int to_y);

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

// Answers the modal windows that come up while it lives, from a time-out once each is on
// screen; the title and the texts of every window answered are kept for the test to look at.
// Make the answers before the call that runs the modal windows, and keep them until that call
// returns. The modal window already on screen when they are made, the dialogue a test drives,
// is not theirs: on a loaded machine the time-out can come before the call shows its window.
class Modal_answers {
public:
  using Action = std::function<void(Fl_Window& window)>;
  struct Step {
    // The window's title; empty for whatever window comes.
    std::string title;
    Action action;
  };

  // The steps in their order, each once: a step waits for a window with its title.
  explicit Modal_answers(std::vector<Step> steps);
  // The next window, whatever its title.
  explicit Modal_answers(Action action);
  // Every window by its title, as often as it comes: the button with the caption the title
  // names is clicked. A window without an answer is a test failure and is closed.
  explicit Modal_answers(const std::map<std::string, std::string>& buttons);
  ~Modal_answers();
  Modal_answers(const Modal_answers&) = delete;
  Modal_answers& operator=(const Modal_answers&) = delete;

  // Runs on each window before it is answered, while it is on screen.
  Action look;

  bool answered() const { return !titles_.empty(); }
  std::size_t windows_answered() const { return titles_.size(); }
  const std::vector<std::string>& titles() const { return titles_; }
  // The texts of each window answered, in order.
  const std::vector<std::vector<std::string>>& all_texts() const { return texts_; }
  // The title and the texts of the last window answered; empty before the first.
  std::string title() const;
  std::vector<std::string> texts() const;

private:
  static void poll(void* data);
  // The step that answers the window, or null.
  const Step* step_for(const std::string& title);

  // Null once that window is gone, so a window made later at its address is answered.
  Fl_Widget_Tracker modal_before_{Fl::modal()};
  std::vector<Step> steps_;
  std::size_t next_step_ = 0;
  bool by_title_ = false;
  std::vector<std::string> titles_;
  std::vector<std::vector<std::string>> texts_;
};

// Clicks the button with this caption; a window without one is a test failure and is closed.
Modal_answers::Action clicking(std::string label);
// Presses the key in the window.
Modal_answers::Action pressing(int key, int state = 0);

// The next modal window, whatever its title, answered with the button with this caption.
Modal_answers answer_modal_with(std::string label);

// The next modal window, whatever its title, answered with the key.
Modal_answers answer_modal_with_key(int key);

}  // namespace valnor::testing
