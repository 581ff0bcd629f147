#pragma once
// The one way the program runs a modal window, with the window built on the caller's stack:
//
//   Modal_scope scope;            // remembers the current group and clears it
//   Some_dialogue dialogue(...);  // so the dialogue is not added to an open view
//   run_modal(dialogue);          // shows it and waits until it hides itself
//   ...                           // read the result; the scope puts the group back
//
// The window ends the run by hiding itself: a button's handler, its time-out, Escape or the
// close box (FLTK's default window callback hides the window).

class Fl_Group;
class Fl_Window;

namespace valnor {

class Modal_scope {
public:
  Modal_scope();
  ~Modal_scope();
  Modal_scope(const Modal_scope&) = delete;
  Modal_scope& operator=(const Modal_scope&) = delete;

private:
  Fl_Group* saved_group_;
};

// Shows the window and runs the event loop while it is shown. A window that is a child of
// another group (built without a Modal_scope) is a broken contract.
void run_modal(Fl_Window& window);

}  // namespace valnor
