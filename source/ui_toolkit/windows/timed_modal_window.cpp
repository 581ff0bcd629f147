/*
 * Runs a modal window's two FLTK time-outs: an optional deadline that hides it, and a tick that
 * registers itself again every 0.1 seconds. Both pass a Callback member's address through the one
 * trampoline, so removing one needs that same pair. hide and the destructor remove both.
 */
#include "ui_toolkit/windows/timed_modal_window.h"

#include "core/logging.h"

#include <FL/Fl.H>

namespace valnor {

namespace {
constexpr double tick_seconds = 0.1;
}

Timed_modal_window::Timed_modal_window(int w, int h, const std::string& title, double timeout_seconds)
    : Window(w, h, title), close_call([this] { close_when_due(); }), tick_call([this] { tick(); }) {
  logging::log_debug() << "Modal window open \"" << label() << "\"";
  set_modal();
  if (timeout_seconds > 0) {
    close_at_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(timeout_seconds));
    Fl::add_timeout(timeout_seconds, timeout_trampoline, &close_call);
  }
  Fl::add_timeout(tick_seconds, timeout_trampoline, &tick_call);
}

Timed_modal_window::~Timed_modal_window() { remove_timeouts(); }

void Timed_modal_window::hide() {
  remove_timeouts();
  logging::log_debug() << "Modal window close \"" << label() << "\"";
  Window::hide();
}

void Timed_modal_window::close_when_due() {
  // Example: if the time-out fires 0.3 s before close_at_, left is 0.3 and the close is registered
  // again for that time; at or past the deadline the window hides.
  const std::chrono::duration<double> left = *close_at_ - std::chrono::steady_clock::now();
  if (left.count() > 0)
    Fl::add_timeout(left.count(), timeout_trampoline, &close_call);
  else
    hide();
}

void Timed_modal_window::tick() { Fl::add_timeout(tick_seconds, timeout_trampoline, &tick_call); }

void Timed_modal_window::remove_timeouts() noexcept {
  Fl::remove_timeout(timeout_trampoline, &tick_call);
  Fl::remove_timeout(timeout_trampoline, &close_call);
}

}  // namespace valnor
