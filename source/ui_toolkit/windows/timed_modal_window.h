#pragma once
// The base of every modal dialogue: a modal window with an optional time-out after which it
// hides itself, and a tick every 0.1 second while it is on screen.
//
// The tick makes FLTK's event wait return at least every 0.1 second while the window is
// shown, so a modal run that tests a condition after each wait (a background task's end)
// tests it at least that often, even when the user does nothing.

#include "ui_toolkit/windows/callbacks.h"
#include "ui_toolkit/windows/window.h"

#include <chrono>
#include <optional>
#include <string>

namespace valnor {

class Timed_modal_window : public Window {
public:
  // A time-out of 0 or less (callers pass -1.0) means none.
  Timed_modal_window(int w, int h, const std::string& title, double timeout_seconds);
  // Removes both time-outs, so a window destroyed while shown leaves no timer that would
  // fire into freed memory.
  ~Timed_modal_window() override;

  Timed_modal_window(const Timed_modal_window&) = delete;
  Timed_modal_window& operator=(const Timed_modal_window&) = delete;

  // Removes the time-outs and hides the window, which ends its modal run. Hiding twice
  // does no harm.
  void hide() override;

  // Registers the next tick; does nothing else.
  virtual void tick();

private:
  // FLTK 1.3 shortens a time-out registered outside a time-out callback by as much as the
  // last time-out that fired came late; after a busy handler a box would close at once. The
  // window therefore closes only once its own deadline has passed.
  void close_when_due();
  void remove_timeouts() noexcept;

  std::optional<std::chrono::steady_clock::time_point> close_at_;
  Callback close_call;
  Callback tick_call;
};

}  // namespace valnor
