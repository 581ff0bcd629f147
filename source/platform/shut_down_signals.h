#pragma once
// The signals by which the system or the user asks the program to end — SIGTERM at logout,
// shutdown or kill, SIGINT from ^C, SIGHUP when its terminal closes — turned into a request
// that the event loop takes up, so that the program ends as its close button ends it.

#include <functional>
#include <thread>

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

// For the time a loop runs that is not the event loop's own and so never hears a request (a
// desktop dialogue's): once a request waits to be taken, a thread of the watch's own calls
// the action, which makes that loop end (closes the dialogue), and calls it again every tenth
// of a second until it answers true or the watch ends. The request itself is left for the
// event loop. Without installed handlers the watch does nothing. Throws std::system_error
// when its thread cannot be started.
class Shut_down_watch {
public:
  explicit Shut_down_watch(std::function<bool()> action);
  // Ends the thread and waits for it; an action under way is let finish.
  ~Shut_down_watch();
  Shut_down_watch(const Shut_down_watch&) = delete;
  Shut_down_watch& operator=(const Shut_down_watch&) = delete;

private:
  void watch();

  std::function<bool()> action_;
  // The end of the watch: its write end is closed, which wakes the thread.
  int stop_read_ = -1;
  int stop_write_ = -1;
  std::thread thread_;
};

}  // namespace valnor::platform
