#pragma once
// X selections as the test's side takes part in them: an unmapped window of its own to hold or
// ask for one with, and one request answered with the data, or refused. It brings Xlib's
// macros, so it comes after the headers of other libraries.

#include <X11/Xlib.h>

namespace valnor::testing {

// An unmapped window of the test's own, destroyed with it.
class Selection_window {
public:
  explicit Selection_window(Display* display);
  ~Selection_window();
  Selection_window(const Selection_window&) = delete;
  Selection_window& operator=(const Selection_window&) = delete;

  ::Window id() const { return window_; }

private:
  Display* display_;
  ::Window window_;
};

// Stores the count items of the format (8, 16 or 32 bits) as a property of the type on the
// requestor's window and tells it so; null data refuses the request.
void answer_selection_request(Display* display, const XSelectionRequestEvent& request, Atom type, int format,
                              const void* data, int count);

}  // namespace valnor::testing
