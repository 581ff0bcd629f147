#include "ui_toolkit/dispatch/clipboard_ownership.h"

#include <FL/Fl.H>
// The window FLTK holds the selections with is among the names FLTK keeps for its own code.
#define FL_INTERNALS
#include <FL/x.H>
#include <X11/Xatom.h>

#include <initializer_list>

namespace valnor {

void forget_selections_owned_elsewhere() {
  if (!fl_display || !fl_message_window) return;
  // FLTK takes both selections with its message window.
  for (const Atom selection : {XA_PRIMARY, XInternAtom(fl_display, "CLIPBOARD", False)}) {
    if (XGetSelectionOwner(fl_display, selection) == fl_message_window) continue;
    XEvent lost{};
    lost.xselectionclear.type = SelectionClear;
    lost.xselectionclear.display = fl_display;
    lost.xselectionclear.window = fl_message_window;
    lost.xselectionclear.selection = selection;
    lost.xselectionclear.time = CurrentTime;
    fl_handle(lost);
  }
}

}  // namespace valnor
