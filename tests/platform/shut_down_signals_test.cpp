#include "platform/shut_down_signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace valnor::platform {
namespace {

// Whether the descriptor becomes readable within the time. A signal that arrives while poll
// waits cuts the wait short, as it does an event loop's, which then simply waits again.
bool readable(int descriptor, int milliseconds) {
  pollfd watched{descriptor, POLLIN, 0};
  int ready;
  while ((ready = poll(&watched, 1, milliseconds)) < 0 && errno == EINTR) {
  }
  return ready == 1 && (watched.revents & POLLIN) != 0;
}

// Run in a child of its own (a death test), since the handlers stay for the process's life.
// Exit code 0 when the signal became one request, taken once; otherwise the step that failed.
[[noreturn]] void ask_once_with(int signal_number) {
  install_shut_down_signals();
  install_shut_down_signals();
  if (readable(shut_down_descriptor(), 0) || take_shut_down_request() || shut_down_requested()) _exit(1);
  raise(signal_number);
  // Still here: the handler only recorded the request.
  if (!shut_down_requested()) _exit(2);
  if (!readable(shut_down_descriptor(), 10'000)) _exit(3);
  if (!take_shut_down_request()) _exit(4);
  if (readable(shut_down_descriptor(), 0) || take_shut_down_request()) _exit(5);
  if (!shut_down_requested()) _exit(6);
  _exit(0);
}

TEST(shut_down_signals_death_test, each_signal_becomes_one_request_for_the_event_loop) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    EXPECT_EXIT(ask_once_with(signal_number), ::testing::ExitedWithCode(0), "");
  }
}

// The second signal ends the process although the first request was taken and the orderly
// shut-down may still be under way.
[[noreturn]] void ask_twice(int first, int second) {
  install_shut_down_signals();
  raise(first);
  if (!take_shut_down_request()) _exit(1);
  raise(second);
  _exit(2);
}

TEST(shut_down_signals_death_test, a_second_signal_ends_the_program_at_once) {
  EXPECT_EXIT(ask_twice(SIGINT, SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(ask_twice(SIGTERM, SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(ask_twice(SIGHUP, SIGINT), ::testing::KilledBySignal(SIGINT), "");
}

// As `kill` sends it: from another process, while the program waits in its event loop.
[[noreturn]] void wait_for_a_signal_from_outside() {
  install_shut_down_signals();
  const pid_t self = getpid();
  if (fork() == 0) {
    kill(self, SIGTERM);
    _exit(0);
  }
  if (!readable(shut_down_descriptor(), 10'000) || !take_shut_down_request()) _exit(1);
  _exit(0);
}

TEST(shut_down_signals_death_test, a_signal_from_another_process_wakes_the_waiting_loop) {
  EXPECT_EXIT(wait_for_a_signal_from_outside(), ::testing::ExitedWithCode(0), "");
}

// Until the count reaches the number, at most ten seconds.
bool reaches(const std::atomic<int>& count, int number) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (count.load() < number && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  return count.load() >= number;
}

// A watch acts only once a request waits, again until the action has done its work, and
// never takes the request from the event loop; one whose action never succeeds still ends.
[[noreturn]] void watch_for_requests() {
  install_shut_down_signals();
  std::atomic<int> calls{0};
  { const Shut_down_watch idle([&calls] { return ++calls > 0; }); }
  if (calls.load() != 0) _exit(1);
  {
    const Shut_down_watch watch([&calls] { return ++calls == 3; });
    raise(SIGTERM);
    if (!reaches(calls, 3)) _exit(2);
  }
  if (calls.load() != 3) _exit(3);
  {
    const Shut_down_watch failing([&calls] { return ++calls < 0; });
    if (!reaches(calls, 4)) _exit(4);
  }
  if (!take_shut_down_request()) _exit(5);
  _exit(0);
}

TEST(shut_down_signals_death_test, a_watch_acts_on_a_waiting_request_and_leaves_it_to_the_loop) {
  EXPECT_EXIT(watch_for_requests(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace valnor::platform
