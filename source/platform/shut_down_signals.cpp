#include "platform/shut_down_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace valnor::platform {

namespace {

constexpr int shut_down_signals[] = {SIGTERM, SIGINT, SIGHUP};

// Only lock-free atomics may be touched inside a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> requested{false};
std::atomic<bool> waiting{false};
// The two ends of the pipe through which the handler wakes the event loop; -1 until installed.
std::atomic<int> read_end{-1};
std::atomic<int> write_end{-1};

// Async-signal-safe calls only. The handler's own signal is blocked while it runs, so the
// signal raised again after its default action was restored ends the process the moment the
// handler returns.
void on_shut_down_signal(int signal_number) {
  const int saved_errno = errno;
  if (requested.exchange(true)) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);
  } else {
    waiting.store(true);
    const char byte = 1;
    // A full pipe already wakes the loop; nothing else can go wrong that the handler could mend.
    [[maybe_unused]] const ssize_t written = write(write_end.load(), &byte, 1);
  }
  errno = saved_errno;
}

[[noreturn]] void throw_system_error(const char* what) {
  throw std::system_error(errno, std::system_category(), what);
}

}  // namespace

void install_shut_down_signals() {
  if (read_end.load() >= 0) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw_system_error("pipe2");
  read_end.store(ends[0]);
  write_end.store(ends[1]);
  struct sigaction action {};
  action.sa_handler = on_shut_down_signal;
  // One handler at a time: a second signal of another kind waits until the first is recorded.
  sigemptyset(&action.sa_mask);
  for (const int signal_number : shut_down_signals) sigaddset(&action.sa_mask, signal_number);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : shut_down_signals)
    if (sigaction(signal_number, &action, nullptr) != 0) throw_system_error("sigaction");
}

int shut_down_descriptor() noexcept { return read_end.load(); }

bool take_shut_down_request() noexcept {
  char bytes[16];
  while (read(read_end.load(), bytes, sizeof bytes) > 0) {
  }
  return waiting.exchange(false);
}

bool shut_down_requested() noexcept { return requested.load(); }

Shut_down_watch::Shut_down_watch(std::function<bool()> action) : action_(std::move(action)) {
  if (shut_down_descriptor() < 0) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw_system_error("pipe2");
  stop_read_ = ends[0];
  stop_write_ = ends[1];
  try {
    thread_ = std::thread([this] { watch(); });
  } catch (...) {
    close(stop_read_);
    close(stop_write_);
    throw;
  }
}

Shut_down_watch::~Shut_down_watch() {
  if (!thread_.joinable()) return;
  close(stop_write_);
  thread_.join();
  close(stop_read_);
}

void Shut_down_watch::watch() {
  pollfd watched[2] = {{shut_down_descriptor(), POLLIN, 0}, {stop_read_, POLLIN, 0}};
  pollfd& request = watched[0];
  pollfd& stop = watched[1];
  // A signal meant for the program may come to this thread and cut a wait short; that wait
  // simply begins again.
  for (;;) {
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (stop.revents != 0) return;
    if ((request.revents & POLLIN) != 0) break;
    if (request.revents != 0) return;
  }
  constexpr int retry_milliseconds = 100;
  while (!action_()) {
    const int ready = poll(&stop, 1, retry_milliseconds);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;
  }
}

}  // namespace valnor::platform
