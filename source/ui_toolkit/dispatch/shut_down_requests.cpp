/*
 * Connects the platform's shut-down signals to the event loop. The signals' descriptor is watched
 * with Fl::add_fd; when it becomes readable and a request is pending, the stored answer is queued
 * with dispatch_later, so it runs after the current event.
 */
#include "ui_toolkit/dispatch/shut_down_requests.h"

#include "platform/shut_down_signals.h"
#include "ui_toolkit/dispatch/deferred_calls.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <vector>

namespace valnor {

namespace {

std::function<void()>& answer() {
  static std::function<void()> shut_down;
  return shut_down;
}

void on_request(int, void*) {
  if (platform::take_shut_down_request() && answer()) dispatch_later(answer());
}

}  // namespace

void answer_shut_down_requests(std::function<void()> shut_down) {
  platform::install_shut_down_signals();
  answer() = std::move(shut_down);
  // Removing first keeps a repeated call from watching the descriptor twice.
  Fl::remove_fd(platform::shut_down_descriptor());
  Fl::add_fd(platform::shut_down_descriptor(), FL_READ, on_request, nullptr);
}

void close_windows_on_shut_down_requests() {
  answer_shut_down_requests([] {
    // Windows are collected first, because a close callback may hide or delete its window, which
    // would break a walk with next_window.
    std::vector<Fl_Window*> shown;
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) shown.push_back(window);
    for (Fl_Window* window : shown) window->do_callback();
  });
}

void stop_answering_shut_down_requests() {
  if (platform::shut_down_descriptor() >= 0) Fl::remove_fd(platform::shut_down_descriptor());
  answer() = nullptr;
}

}  // namespace valnor
