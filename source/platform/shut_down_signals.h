#pragma once
// The signals by which the system or the user asks the program to end — SIGTERM at logout,
// shutdown or kill, SIGINT from ^C, SIGHUP when its terminal closes — turned into a request
// that the event loop takes up, so that the program ends as its close button ends it.

namespace valnor::platform {

// Installs the handlers of the three signals; a later call does nothing. The first signal
// only records the request and makes shut_down_descriptor() readable: all the work of the
// shut-down is left to the event loop. Any further signal ends the process at once, by that
// signal, as if no handler were installed, so a user who asks twice is not kept waiting.
// Throws std::system_error when the handlers cannot be set up.
void install_shut_down_signals();

// Readable while a request waits to be taken; for the event loop to watch. -1 before the
// handlers are installed.
int shut_down_descriptor() noexcept;

// Takes the waiting request, if there is one, and empties the descriptor, so that each
// request is answered once.
bool take_shut_down_request() noexcept;

// Whether a signal has asked for the program's end during this run, taken or not.
bool shut_down_requested() noexcept;

}  // namespace valnor::platform
