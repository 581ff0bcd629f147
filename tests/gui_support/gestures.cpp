/*
 * Drives FLTK widgets in tests with no real input device: each gesture fills Fl's event globals
 * (keysym, state, text, coordinates, clicks) and hands the event straight to the top window
 * through Fl::handle. run_until keeps FLTK's loop turning while a test waits on a condition.
 * Modal_answers answers modal windows that open during a call: a repeating FLTK timeout looks at
 * Fl::modal(), records the window's title and shown texts, and runs the step chosen for it, either
 * the next in order or the one for its title.
 */
#include "gui_support/gestures.h"

#include "core/utf_convert.h"

// Before FLTK's text display, which brings X11's macros (None, Bool) that gtest's names clash with.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Text_Display.H>

#include <array>
#include <chrono>
#include <cstring>

namespace valnor::testing {

namespace {

constexpr double poll_seconds = 0.02;

// FLTK may change the typed text in place (it swaps a letter's case to try a shortcut), so
// the text of an event lives in a buffer of its own.
std::array<char, 16> event_text_buffer;

// Text longer than 15 bytes is cut to fit the buffer, which always ends in a NUL.
void set_event_text(std::string_view text) {
  const std::size_t length = std::min(text.size(), event_text_buffer.size() - 1);
  std::memcpy(event_text_buffer.data(), text.data(), length);
  event_text_buffer[length] = '\0';
  Fl::e_text = event_text_buffer.data();
  Fl::e_length = static_cast<int>(length);
}

// With Ctrl held, a letter types its control character, as X11 delivers it: ctrl+P is no
// "p" for a button whose caption underlines the p.
std::string text_of_key(int key, int state) {
  // For example 'p' (0x70) & 0x1f gives 0x10; only lower-case letters are mapped.
  if ((state & FL_CTRL) && key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(key & 0x1f));
  switch (key) {
    case FL_Enter:
    case FL_KP_Enter:
      return "\r";
    case FL_Tab:
      return "\t";
    case FL_Escape:
      return "\033";
    case FL_BackSpace:
      return "\b";
    case FL_Delete:
      return "\x7f";  // as X11 delivers it
    default:
      // Keys outside printable ASCII and not named above carry no text.
      return key >= 0x20 && key < 0x7f ? std::string(1, static_cast<char>(key)) : std::string();
  }
}

int send_key(Fl_Window& window, int key, int state, std::string_view text) {
  Fl::e_keysym = Fl::e_original_keysym = key;
  Fl::e_state = state;
  set_event_text(text);
  const int handled = Fl::handle(FL_KEYDOWN, &window);
  // Set again so the key-up carries the same key and state whatever handling the key-down left in
  // them; the key-up has no text. The result is whether the key-down was handled.
  Fl::e_keysym = Fl::e_original_keysym = key;
  Fl::e_state = state;
  set_event_text("");
  Fl::handle(FL_KEYUP, &window);
  Fl::e_state = 0;
  return handled;
}

void collect_texts(Fl_Group& group, std::vector<std::string>& texts) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* widget = group.child(i);
    if (widget->label() && *widget->label()) texts.emplace_back(widget->label());
    if (auto* display = dynamic_cast<Fl_Text_Display*>(widget); display && display->buffer()) {
      char* text = display->buffer()->text();
      texts.emplace_back(text);
      // Fl_Text_Buffer::text() hands back a malloc'd copy, which the caller frees.
      free(text);
    }
    if (Fl_Group* inner = widget->as_group()) collect_texts(*inner, texts);
  }
}

}  // namespace

bool run_until(const std::function<bool()>& condition, double bound_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound_seconds);
  // The condition is checked before the clock, so one already met returns true without waiting;
  // between checks FLTK handles events for up to poll_seconds.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Fl::wait(poll_seconds);
  }
  return true;
}

void show_and_wait(Fl_Window& window) {
  window.show();
  // On failure the assertion returns from this function before the redraw.
  ASSERT_TRUE(run_until([&] { return window.shown() && window.visible(); })) << "vinduet kom ikke frem";
  window.redraw();
  Fl::flush();
}

void type_into(Fl_Widget& widget, std::string_view text) {
  ASSERT_TRUE(widget.window() != nullptr);
  // The focus is taken with Tab as the event key, as if tabbed into the widget.
  Fl::e_keysym = FL_Tab;
  widget.take_focus();
  Fl_Window& window = *widget.top_window();
  for (const char32_t code_point : utf8_to_utf32(text)) {
    std::string character;
    utf32_to_utf8(code_point, character);
    // Code points from 0x100 up are sent with key 0 and only their UTF-8 text.
    send_key(window, code_point < 0x100 ? static_cast<int>(code_point) : 0, 0, character);
  }
}

int press_key(Fl_Window& window, int key, int state) {
  return send_key(window, key, state, text_of_key(key, state));
}

void click(Fl_Widget& widget) { click_at(widget, widget.w() / 2, widget.h() / 2); }

void click_at(Fl_Widget& widget, int x, int y, int button, bool double_click) {
  Fl_Window& window = *widget.top_window();
  int left = 0, top = 0;
  widget.top_window_offset(left, top);
  // Event x and y are relative to the top window, the root ones add the window's place on screen.
  Fl::e_x = left + x;
  Fl::e_y = top + y;
  Fl::e_x_root = window.x() + Fl::e_x;
  Fl::e_y_root = window.y() + Fl::e_y;
  Fl::e_keysym = FL_Button + button;
  // FLTK counts clicks after the first, so 1 marks a double click.
  Fl::e_clicks = double_click ? 1 : 0;
  Fl::e_is_click = 1;
  Fl::e_state = FL_BUTTON(button);
  Fl::handle(FL_PUSH, &window);
  Fl::e_state = 0;
  Fl::handle(FL_RELEASE, &window);
  Fl::e_clicks = 0;
}

void drag_mouse(Fl_Widget& widget, int x, int y, int to_x, int to_y) {
  Fl_Window& window = *widget.top_window();
  int left = 0, top = 0;
  widget.top_window_offset(left, top);
  const auto mouse_at = [&](int at_x, int at_y) {
    Fl::e_x = left + at_x;
    Fl::e_y = top + at_y;
    Fl::e_x_root = window.x() + Fl::e_x;
    Fl::e_y_root = window.y() + Fl::e_y;
  };
  mouse_at(x, y);
  Fl::e_state = 0;
  Fl::handle(FL_MOVE, &window);
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_clicks = 0;
  Fl::e_is_click = 0;
  Fl::e_state = FL_BUTTON1;
  Fl::handle(FL_PUSH, &window);
  constexpr int steps = 4;
  for (int step = 1; step <= steps; ++step) {
    // Four equal steps with integer division end exactly on the target; from 0 to 10 the mouse
    // passes 2, 5, 7 and 10.
    mouse_at(x + (to_x - x) * step / steps, y + (to_y - y) * step / steps);
    Fl::handle(FL_DRAG, &window);
  }
  Fl::e_state = 0;
  Fl::handle(FL_RELEASE, &window);
}

Fl_Button* find_button(Fl_Group& group, std::string_view label) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* widget = group.child(i);
    // Depth first: a match inside a group wins over a later sibling.
    if (auto* button = dynamic_cast<Fl_Button*>(widget); button && button->label() && label == button->label())
      return button;
    if (Fl_Group* inner = widget->as_group())
      if (Fl_Button* found = find_button(*inner, label)) return found;
  }
  return nullptr;
}

std::vector<std::string> shown_texts(Fl_Group& group) {
  std::vector<std::string> texts;
  collect_texts(group, texts);
  return texts;
}

void click_button_or_close(Fl_Window& window, std::string_view label) {
  if (Fl_Button* button = find_button(window, label)) {
    click(*button);
  } else {
    ADD_FAILURE() << "ingen knap \"" << label << "\" i \"" << (window.label() ? window.label() : "") << "\"";
    // Hiding the window ends its modal loop, so the test goes on after the recorded failure.
    window.hide();
  }
}

Modal_answers::Modal_answers(std::vector<Step> steps) : steps_(std::move(steps)) {
  // Answers only come while FLTK runs its loop, so from the moment a modal window waits.
  Fl::add_timeout(poll_seconds, poll, this);
}

Modal_answers::Modal_answers(Action action) : Modal_answers(std::vector<Step>{{"", std::move(action)}}) {}

Modal_answers::Modal_answers(const std::map<std::string, std::string>& buttons) : by_title_(true) {
  for (const auto& [title, label] : buttons) steps_.push_back({title, clicking(label)});
  Fl::add_timeout(poll_seconds, poll, this);
}

Modal_answers::~Modal_answers() { Fl::remove_timeout(poll, this); }

std::string Modal_answers::title() const { return titles_.empty() ? std::string() : titles_.back(); }

std::vector<std::string> Modal_answers::texts() const {
  return texts_.empty() ? std::vector<std::string>() : texts_.back();
}

const Modal_answers::Step* Modal_answers::step_for(const std::string& title) {
  if (by_title_) {
    for (const Step& step : steps_)
      if (step.title == title) return &step;
    return nullptr;
  }
  // poll stops before this runs once every step is used. A step with an empty title answers any
  // window; a mismatch leaves the window alone and the step waiting.
  const Step& next = steps_[next_step_];
  if (!next.title.empty() && next.title != title) return nullptr;
  ++next_step_;
  return &next;
}

void Modal_answers::poll(void* data) {
  auto* answers = static_cast<Modal_answers*>(data);
  // In order, the timeout is not renewed once every step is used, so polling stops; by title it
  // goes on until the destructor removes it.
  if (!answers->by_title_ && answers->next_step_ == answers->steps_.size()) return;
  Fl::repeat_timeout(poll_seconds, poll, data);
  Fl_Window* window = Fl::modal();
  // Only a shown, visible modal window other than modal_before_'s is answered.
  if (!window || !window->shown() || !window->visible() || window == answers->modal_before_.widget()) return;
  const std::string title = window->label() ? window->label() : "";
  const Step* step = answers->step_for(title);
  if (!step) {
    // By title, an unknown window is a failure and is hidden so the test does not hang.
    if (answers->by_title_) {
      ADD_FAILURE() << "intet svar til \"" << title << "\"";
      window->hide();
    }
    return;
  }
  // Recorded before the action, so a step that closes the window still leaves its title and texts
  // for title() and texts().
  answers->titles_.push_back(title);
  answers->texts_.push_back(shown_texts(*window));
  if (answers->look) answers->look(*window);
  step->action(*window);
}

Modal_answers::Action clicking(std::string label) {
  return [label = std::move(label)](Fl_Window& window) { click_button_or_close(window, label); };
}

Modal_answers::Action pressing(int key, int state) {
  return [key, state](Fl_Window& window) { press_key(window, key, state); };
}

// One step with an empty title: the first modal window shown gets the button clicked.
Modal_answers answer_modal_with(std::string label) { return Modal_answers(clicking(std::move(label))); }

Modal_answers answer_modal_with_key(int key) { return Modal_answers(pressing(key)); }

}  // namespace valnor::testing
