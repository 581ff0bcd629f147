#pragma once
// The base of every modal dialogue: a modal window with an optional time-out after which it
// hides itself, and a tick every 0.1 second while it is on screen.
//
// The tick makes FLTK's event wait return at least every 0.1 second while the window is
// shown, so a modal run that tests a condition after each wait (a background task's end)
// tests it at least that often, even when the user does nothing.

#include "ui_toolkit/windows/callbacks.h"
#include "ui_toolkit/windows/window.h"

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
  void remove_timeouts() noexcept;

  Callback close_call;
  Callback tick_call;
};

}  // namespace valnor
