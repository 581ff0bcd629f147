#include "ui_toolkit/windows/timed_modal_window.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "support/log_capture.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>

#include <chrono>
#include <memory>
#include <thread>
#include <string>

namespace valnor {
namespace {

using Timed_modal_window_test = testing::Gui_test;

// Counts its ticks; the program's own windows never override tick.
class Counting_window : public Timed_modal_window {
public:
  using Timed_modal_window::Timed_modal_window;
  void tick() override {
    ++ticks;
    Timed_modal_window::tick();
  }
  int ticks = 0;
};

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(Timed_modal_window_test, closes_itself_when_its_time_out_expires_and_ticks_until_then) {
  const testing::Log_capture log;
  Modal_scope scope;
  Counting_window window(200, 100, "Lukker selv", 0.25);
  run_modal(window);
  EXPECT_FALSE(window.shown());
  // The first tick is due at 0.1 second, before the time-out.
  EXPECT_GE(window.ticks, 1);
  EXPECT_EQ(count(log.text(), "Modal window open \"Lukker selv\""), 1);
  EXPECT_EQ(count(log.text(), "Modal window close \"Lukker selv\""), 1);
}

TEST_F(Timed_modal_window_test, a_window_without_time_out_stays_until_it_is_closed) {
  for (const double no_timeout : {0.0, -1.0}) {
    SCOPED_TRACE(no_timeout);
    Modal_scope scope;
    Timed_modal_window window(200, 100, "Bliver", no_timeout);
    bool shown_when_the_test_looked = false;
    Callback look = [&] {
      shown_when_the_test_looked = window.shown();
      window.hide();
    };
    // Longer than the ticks, which must not close it.
    Fl::add_timeout(0.35, timeout_trampoline, &look);
    run_modal(window);
    EXPECT_TRUE(shown_when_the_test_looked);
  }
}

// FLTK 1.3 shortens a new time-out by as much as the last time-out that fired came late. A
// handler that keeps the event loop busy makes a time-out late; a window opened afterwards
// must still wait out its own time-out.
TEST_F(Timed_modal_window_test, a_late_time_out_before_does_not_close_the_window_early) {
  bool fired = false;
  Callback note = [&] { fired = true; };
  Fl::add_timeout(0.0, timeout_trampoline, &note);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // a handler busy for 0.4 second
  ASSERT_TRUE(testing::run_until([&] { return fired; }));

  Modal_scope scope;
  Timed_modal_window window(200, 100, "Venter", 0.3);
  bool shown_when_the_test_looked = false;
  Callback look = [&] { shown_when_the_test_looked = window.shown(); };
  Fl::add_timeout(0.0, timeout_trampoline, &look);
  run_modal(window);
  EXPECT_TRUE(shown_when_the_test_looked);
}

TEST_F(Timed_modal_window_test, hiding_twice_does_no_harm_and_logs_the_close_twice) {
  const testing::Log_capture log;
  Timed_modal_window window(200, 100, "To gange", 5.0);
  testing::show_and_wait(window);
  window.hide();
  window.hide();
  EXPECT_FALSE(window.shown());
  EXPECT_EQ(count(log.text(), "Modal window close \"To gange\""), 2);
}

// A window destroyed while it is shown must take its time-outs along: one left behind would
// fire into freed memory. Every pointer-sized place inside the destroyed window is looked
// at, since the time-outs' data point into it.
TEST_F(Timed_modal_window_test, a_window_destroyed_while_shown_leaves_no_time_out_behind) {
  auto window = std::make_unique<Timed_modal_window>(200, 100, "Ødelagt", 0.2);
  testing::show_and_wait(*window);
  const auto* begin = reinterpret_cast<const char*>(window.get());
  bool any_before = false;
  for (std::size_t offset = 0; offset < sizeof(Timed_modal_window); offset += alignof(void*))
    any_before |= Fl::has_timeout(timeout_trampoline, const_cast<char*>(begin + offset)) != 0;
  ASSERT_TRUE(any_before);
  window.reset();
  for (std::size_t offset = 0; offset < sizeof(Timed_modal_window); offset += alignof(void*))
    EXPECT_FALSE(Fl::has_timeout(timeout_trampoline, const_cast<char*>(begin + offset))) << offset;
}

}  // namespace
}  // namespace valnor
