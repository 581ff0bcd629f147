/*
 * Takes the test's side in X selection transfers: a 1x1 unmapped window under the root to own or
 * request a selection with, and a function that answers one SelectionRequest. The answer first
 * stores the data on the requestor's window, then sends SelectionNotify naming that property, or
 * None when the data is null.
 */
#include "gui_support/x_selection.h"

namespace valnor::testing {

Selection_window::Selection_window(Display* display)
    : display_(display), window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)) {}

Selection_window::~Selection_window() {
  XDestroyWindow(display_, window_);
  // Waits until the server has processed the destroy.
  XSync(display_, False);
}

void answer_selection_request(Display* display, const XSelectionRequestEvent& request, Atom type, int format,
                              const void* data, int count) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  // A property of None tells the requestor the request was refused.
  reply.xselection.property = None;
  if (data) {
    // An old client names no property: the target serves as one.
    const Atom property = request.property != None ? request.property : request.target;
    XChangeProperty(display, request.requestor, property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), count);
    reply.xselection.property = property;
  }
  // An empty mask delivers the reply to the client that created the requestor's window.
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

}  // namespace valnor::testing
