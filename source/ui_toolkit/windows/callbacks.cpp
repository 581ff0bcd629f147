/*
 * Connects FLTK's void* callbacks to Callback objects: both trampolines go through call, which
 * does nothing for a null pointer or an empty function. set_callback installs nothing for a null
 * callback.
 */
#include "ui_toolkit/windows/callbacks.h"

#include <FL/Fl_Widget.H>

namespace valnor {

namespace {

void call(void* data) {
  auto* callback = static_cast<Callback*>(data);
  if (callback && *callback) (*callback)();
}

}  // namespace

void callback_trampoline(Fl_Widget*, void* data) { call(data); }

void timeout_trampoline(void* data) { call(data); }

void set_callback(Fl_Widget& widget, Callback* callback) {
  if (callback) widget.callback(callback_trampoline, callback);
}

}  // namespace valnor
