#pragma once
// How FLTK's callbacks and time-outs reach the program: every one carries a pointer to a
// function object that lives in the view, dialogue or widget that owns it, and one of two
// trampolines calls it.
//
// The function object must outlive its widget or its time-out: bind it to a member of the
// owner, never to a lambda that captures a widget which can die first.

#include <functional>

class Fl_Widget;

namespace valnor {

using Callback = std::function<void()>;

// For widget callbacks. The data is a Callback*; nothing happens when it is null or empty.
// The widget is not passed on.
void callback_trampoline(Fl_Widget* widget, void* data);

// For Fl::add_timeout and its kin, with a Callback* as data, as above.
void timeout_trampoline(void* data);

// Installs callback_trampoline with the callback; a null callback leaves the widget with
// FLTK's default callback.
void set_callback(Fl_Widget& widget, Callback* callback);

}  // namespace valnor
