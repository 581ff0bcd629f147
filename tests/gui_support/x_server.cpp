#include "gui_support/x_server.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace valnor::testing {

namespace {

// Under a loaded machine and the sanitizers the server takes its time; it never takes this long.
constexpr int start_bound_milliseconds = 30000;

// Ends the server, if it has not ended, and answers its wait status.
int end_and_reap(pid_t server) {
  ::kill(server, SIGTERM);
  int status = 0;
  while (::waitpid(server, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// The server's display number, which it writes with a line feed once it accepts connections;
// empty when it ends or stays silent first.
std::string read_display_number(int from) {
  std::string number;
  pollfd waiting{from, POLLIN, 0};
  while (number.empty() || number.back() != '\n') {
    const int ready = ::poll(&waiting, 1, start_bound_milliseconds);
    if (ready < 0 && errno == EINTR) continue;
    char byte = 0;
    if (ready <= 0 || ::read(from, &byte, 1) != 1) return {};
    number += byte;
  }
  number.pop_back();
  return number;
}

}  // namespace

X_server::X_server() {
  std::array<int, 2> ready{};
  if (::pipe2(ready.data(), O_CLOEXEC) != 0) throw std::runtime_error("Xvfb kunne ikke startes: intet rør");
  // The server writes nothing the test needs, but notes on every display it finds taken. And a
  // server that outlived its test, holding the test's output open, would keep CTest waiting.
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Everything the child needs is made before the fork: a test program may have threads, and
  // the child may then call nothing that allocates before it runs the server.
  const std::string fd = std::to_string(ready[1]);
  // -displayfd lets the server take the first display no other server holds, which it claims
  // by binding the display's socket, so servers started at the same moment never clash (as two
  // xvfb-run -a can, which guess a number from the lock files first). The windows use no
  // OpenGL, and without GLX the server starts in half the time. -r: a key is never repeated
  // while it is held; on a loaded machine the typing program can be held up between a key's
  // press and its release for longer than the repeat delay, and "22" came through as "2222".
  const char* const arguments[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen",  "0",          "1280x1024x24",
                                   "-dpi", "96",         "-nolisten", "tcp",     "-noreset",   "-extension",
                                   "GLX",  "-r",         nullptr};
  owner_ = ::getpid();
  server_ = ::fork();
  if (server_ == 0) {
    // A test program that is killed leaves no server behind: the kernel ends it with its
    // parent, which may have died before this line.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != owner_) ::_exit(1);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::fcntl(ready[1], F_SETFD, 0);
    if (nowhere >= 0) {
      ::dup2(nowhere, STDOUT_FILENO);
      ::dup2(nowhere, STDERR_FILENO);
    }
    ::execvp("Xvfb", const_cast<char* const*>(arguments));
    ::_exit(127);
  }
  ::close(ready[1]);
  if (nowhere >= 0) ::close(nowhere);
  if (server_ < 0) {
    ::close(ready[0]);
    throw std::runtime_error("Xvfb kunne ikke startes: fork fejlede");
  }
  const std::string number = read_display_number(ready[0]);
  ::close(ready[0]);
  if (number.empty()) {
    const int status = end_and_reap(server_);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
      throw std::runtime_error("Xvfb kunne ikke startes: programmet findes ikke (pakken xvfb)");
    throw std::runtime_error("Xvfb startede ikke: den endte eller svarede ikke inden for 30 sekunder");
  }
  name_ = ":" + number;
}

X_server::~X_server() {
  if (::getpid() == owner_) end_and_reap(server_);
}

}  // namespace valnor::testing
