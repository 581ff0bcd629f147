#pragma once
// Talvero's start and end: the process prepared, the options read, the self-check run, then
// the main window and the event loop, and everything torn down in reverse order.

namespace valnor {

// What main does. Returns the event loop's result after a normal run (0 once the main window
// is hidden) and 1 after "--help" or "--version". Every failure from the options on ends the
// process with exit code 1 through the internal-error box.
int run_talvero(int argc, char** argv);

// Installed for SIGABRT: the internal-error box, then exit code 1. A second entry ends the
// process at once.
void fatal_signal_handler(int signal_number);

}  // namespace valnor
