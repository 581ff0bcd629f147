#pragma once
// What a view or a dialogue lends its widgets: the function objects their callbacks call and
// the text buffers their displays show.
//
// The owner holds them in this base, which it names before its FLTK group, so they are made
// before its widgets and go after them. The owner's base class silences the callbacks in its
// destructor, which runs once the derived owner is gone and before the group destroys the
// widgets: a field that loses the focus as it is destroyed then calls nothing in an owner
// that is half gone, and a display never outlives its buffer.

#include "ui_toolkit/windows/callbacks.h"

#include <deque>
#include <memory>
#include <vector>

class Fl_Text_Buffer;

namespace valnor {

class Widget_resources {
public:
  Widget_resources();
  ~Widget_resources();
  Widget_resources(const Widget_resources&) = delete;
  Widget_resources& operator=(const Widget_resources&) = delete;

  // The callback, kept at an address that holds while the owner lives: for create<T>,
  // set_callback, a table's actions or a time-out.
  Callback& hold_callback(Callback call);
  // An empty text buffer that lives while the owner's widgets do.
  Fl_Text_Buffer& hold_text_buffer();

  // Every held callback does nothing from now on.
  void silence_callbacks() noexcept;

private:
  // A deque, so that holding one more never moves those already lent.
  std::deque<Callback> callbacks_;
  std::vector<std::unique_ptr<Fl_Text_Buffer>> text_buffers_;
};

}  // namespace valnor
