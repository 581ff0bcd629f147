#pragma once
// FLTK's part of the program's start and end: thread support for the background tasks, the
// Danish captions of FLTK's own dialogue buttons, a command line FLTK takes nothing from,
// and the event loop run through the program's own dispatcher.

namespace valnor {

// Switches on FLTK's thread support, which lets a background task wake the event loop.
// Called once, before any window exists.
void enable_user_interface_threads();

// FLTK's own dialogue buttons in Danish.
void use_danish_button_labels();

// Hands the command line to FLTK's option parser with claim_all_arguments, so that a window
// shown with the command line interprets none of FLTK's switches.
void keep_command_line_from_fltk(int argc, char** argv);

// The argument callback given to FLTK's option parser: it claims every argument.
int claim_all_arguments(int argc, char** argv, int& index);

// Runs the event loop with my_dispatcher until the last window is hidden, and returns
// FLTK's result (0).
int run_event_loop();

}  // namespace valnor
