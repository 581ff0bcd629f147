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

// Counts an event loop run inside a handler, as a modal window runs one, for as long as it
// runs, an exception included: the code that started it goes on only once it has ended.
class Modal_loop {
public:
  Modal_loop();
  ~Modal_loop();
  Modal_loop(const Modal_loop&) = delete;
  Modal_loop& operator=(const Modal_loop&) = delete;
};

// The number of such loops running now; 0 in the program's own event loop.
int running_modal_loops();

// Shows the window and runs the event loop while it is shown. A window that is a child of
// another group (built without a Modal_scope) is a broken contract.
void run_modal(Fl_Window& window);

}  // namespace valnor
