#pragma once
// The program's own event dispatch: an exception that escapes an event handler ends in the
// internal-error box instead of unwinding through FLTK.

class Fl_Window;

namespace valnor {

// FLTK's name of an event number ("FL_KEYDOWN"); "FL_EVENT_OUT_OF_RANGE" beyond the 31 it has.
const char* event_name(int event);

// Installed with Fl::event_dispatch at start-up. Returns what FLTK's own dispatch returns.
// The first std::exception that escapes is logged with the event and reported as a fatal
// internal error ("Fejl detekteret i my_dispatcher: <what>"), which ends the program; should
// the program still run, later ones count as handled events and nothing more.
int my_dispatcher(int event, Fl_Window* window);

}  // namespace valnor
