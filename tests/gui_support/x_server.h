#pragma once
// An Xvfb of the test's own: no other program's windows share its screen or take its keyboard,
// and it ends with the test program, also one that was killed.

#include <string>
#include <sys/types.h>

namespace valnor::testing {

class X_server {
public:
  // Starts Xvfb on a display that no other server holds (1280x1024, 24 bits, 96 dpi) and waits
  // until it accepts connections. Throws std::runtime_error when it does not come up. The
  // server also ends when the thread that started it ends: start it on the main thread.
  X_server();
  ~X_server();
  X_server(const X_server&) = delete;
  X_server& operator=(const X_server&) = delete;

  // ":<number>", for DISPLAY.
  const std::string& name() const { return name_; }
  // The server's process: once it has ended, another server may take its display at once.
  pid_t process() const { return server_; }

private:
  // A child that a test forks shares the object but not the server, which it leaves alone.
  pid_t owner_ = -1;
  pid_t server_ = -1;
  std::string name_;
};

}  // namespace valnor::testing
