#pragma once
// The event loop's answer to a shut-down asked for by a signal (logout, shutdown, kill, ^C, a
// closed terminal): the same orderly end as the close button, run from the loop.

#include <functional>

namespace valnor {

// Installs the signal handlers and watches them from the event loop: once a signal arrives,
// the given call is queued (dispatch_later) and runs after the current event, on the
// user-interface thread, as a press of the close button would. Each signal's request is
// answered once; a second signal ends the program at once without waiting for the call. A
// later call replaces the answer. Throws std::system_error when the handlers cannot be set up.
// User-interface thread only.
void answer_shut_down_requests(std::function<void()> shut_down);

// The answer before a window takes the requests over: every window on screen is closed as its
// close box closes it, so a box that the start shows (a failure that ends the run) goes at
// once, and with it the run. Installs the signal handlers as above.
void close_windows_on_shut_down_requests();

// The loop stops watching; for the window whose call was given, before it goes.
void stop_answering_shut_down_requests();

}  // namespace valnor
