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

void set_event_text(std::string_view text) {
  const std::size_t length = std::min(text.size(), event_text_buffer.size() - 1);
  std::memcpy(event_text_buffer.data(), text.data(), length);
  event_text_buffer[length] = '\0';
  Fl::e_text = event_text_buffer.data();
  Fl::e_length = static_cast<int>(length);
}

std::string text_of_key(int key) {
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
    default:
      return key >= 0x20 && key < 0x7f ? std::string(1, static_cast<char>(key)) : std::string();
  }
}

int send_key(Fl_Window& window, int key, int state, std::string_view text) {
  Fl::e_keysym = Fl::e_original_keysym = key;
  Fl::e_state = state;
  set_event_text(text);
  const int handled = Fl::handle(FL_KEYDOWN, &window);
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
      free(text);
    }
    if (Fl_Group* inner = widget->as_group()) collect_texts(*inner, texts);
  }
}

}  // namespace

bool run_until(const std::function<bool()>& condition, double bound_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound_seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Fl::wait(poll_seconds);
  }
  return true;
}

void show_and_wait(Fl_Window& window) {
  window.show();
  ASSERT_TRUE(run_until([&] { return window.shown() && window.visible(); })) << "vinduet kom ikke frem";
  window.redraw();
  Fl::flush();
}

void type_into(Fl_Widget& widget, std::string_view text) {
  ASSERT_TRUE(widget.window() != nullptr);
  Fl::e_keysym = FL_Tab;
  widget.take_focus();
  Fl_Window& window = *widget.top_window();
  for (const char32_t code_point : utf8_to_utf32(text)) {
    std::string character;
    utf32_to_utf8(code_point, character);
    send_key(window, code_point < 0x100 ? static_cast<int>(code_point) : 0, 0, character);
  }
}

int press_key(Fl_Window& window, int key, int state) { return send_key(window, key, state, text_of_key(key)); }

void click(Fl_Widget& widget) { click_at(widget, widget.w() / 2, widget.h() / 2); }

void click_at(Fl_Widget& widget, int x, int y, int button, bool double_click) {
  Fl_Window& window = *widget.top_window();
  int left = 0, top = 0;
  widget.top_window_offset(left, top);
  Fl::e_x = left + x;
  Fl::e_y = top + y;
  Fl::e_x_root = window.x() + Fl::e_x;
  Fl::e_y_root = window.y() + Fl::e_y;
  Fl::e_keysym = FL_Button + button;
  Fl::e_clicks = double_click ? 1 : 0;
  Fl::e_is_click = 1;
  Fl::e_state = FL_BUTTON(button);
  Fl::handle(FL_PUSH, &window);
  Fl::e_state = 0;
  Fl::handle(FL_RELEASE, &window);
  Fl::e_clicks = 0;
}

Fl_Button* find_button(Fl_Group& group, std::string_view label) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* widget = group.child(i);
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

Modal_answer::Modal_answer(std::function<void(Fl_Window&)> action) : action_(std::move(action)) {
  Fl::add_timeout(poll_seconds, poll, this);
}

Modal_answer::~Modal_answer() { Fl::remove_timeout(poll, this); }

void Modal_answer::poll(void* data) {
  auto* answer = static_cast<Modal_answer*>(data);
  Fl_Window* window = Fl::modal();
  if (!window || !window->shown()) {
    Fl::repeat_timeout(poll_seconds, poll, data);
    return;
  }
  answer->answered_ = true;
  answer->title_ = window->label() ? window->label() : "";
  answer->texts_ = shown_texts(*window);
  answer->action_(*window);
}

void click_button_or_close(Fl_Window& window, std::string_view label) {
  if (Fl_Button* button = find_button(window, label)) {
    click(*button);
  } else {
    ADD_FAILURE() << "ingen knap \"" << label << "\" i \"" << (window.label() ? window.label() : "") << "\"";
    window.hide();
  }
}

Modal_answer answer_modal_with(std::string label) {
  return Modal_answer([label](Fl_Window& window) { click_button_or_close(window, label); });
}

Modal_answer answer_modal_with_key(int key) {
  return Modal_answer([key](Fl_Window& window) { press_key(window, key); });
}

}  // namespace valnor::testing
