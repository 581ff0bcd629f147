#pragma once
// Work that must run after the current event handler has returned: a handler that replaces
// its own view, or closes the window its widget lives in, queues that step here. A widget is
// never destroyed inside its own callback.

#include <functional>

class Fl_Widget;

namespace valnor {

// Queues the call; FLTK runs the queue first in, first out, one call per zero-delay time-out,
// once the handler has returned. A call queued by a queued call runs after those already
// waiting. An exception that escapes a queued call is a fatal internal error. User-interface
// thread only.
void dispatch_later(std::function<void()> call);

// The same from any thread, for what a worker learns that the user must hear of: it wakes the
// user-interface thread (Fl::awake; FLTK's lock must have been taken at start), which queues
// the call as dispatch_later does.
void dispatch_from_any_thread(std::function<void()> call);

// Gives the widget the keyboard, also right after a box has closed, when no widget has it.
void give_keyboard(Fl_Widget& widget);

// Gives the widget the keyboard now and again once the current event has been handled, unless
// by then the widget is gone or hidden or another window is modal: for a handler that runs
// while the keyboard is moving elsewhere (a field's change reported as Tab leaves it), where
// taking it at once would be undone.
void keep_keyboard(Fl_Widget& widget);

}  // namespace valnor
