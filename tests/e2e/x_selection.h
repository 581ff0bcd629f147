#pragma once
// The owner's side of an X selection: one request answered with the data, or refused. It
// brings Xlib's macros, so it comes after the headers of other libraries.

#include <X11/Xlib.h>

namespace valnor::testing {

// Stores the count items of the format (8, 16 or 32 bits) as a property of the type on the
// requestor's window and tells it so; null data refuses the request.
void answer_selection_request(Display* display, const XSelectionRequestEvent& request, Atom type, int format,
                              const void* data, int count);

}  // namespace valnor::testing
