/*
 * Keeps the callbacks and text buffers lent to an owner's widgets. Each is appended to storage
 * that never moves it, and silencing empties every callback in place.
 */
#include "ui_toolkit/windows/widget_resources.h"

#include <FL/Fl_Text_Buffer.H>

namespace valnor {

Widget_resources::Widget_resources() = default;

Widget_resources::~Widget_resources() = default;

Callback& Widget_resources::hold_callback(Callback call) { return callbacks_.emplace_back(std::move(call)); }

Fl_Text_Buffer& Widget_resources::hold_text_buffer() {
  return *text_buffers_.emplace_back(std::make_unique<Fl_Text_Buffer>());
}

void Widget_resources::silence_callbacks() noexcept {
  for (Callback& call : callbacks_) call = nullptr;
}

}  // namespace valnor
