// The X server of a test program: a display of its own, keys typed as they are sent, and gone
// with the program that started it, also one that was killed.

#include "gui_support/x_server.h"

// Before Xlib, whose macros (None, Bool) gtest's names clash with.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace valnor {
namespace {

using testing::X_server;

// The socket by which the server holds its display number; it removes the socket as it ends.
std::filesystem::path socket_of(const std::string& name) { return "/tmp/.X11-unix/X" + name.substr(1); }

// No such process, or one that has ended and waits only to be reaped by its new parent.
bool has_ended(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(status, line)) return true;
  const std::size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'Z';
}

bool accepts_connections(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

// A key held while the typing program waits for the processor would come again and again.
bool repeats_held_keys(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return true;
  XKeyboardState keyboard{};
  XGetKeyboardControl(display, &keyboard);
  XCloseDisplay(display);
  return keyboard.global_auto_repeat != AutoRepeatModeOff;
}

// The bound only ends a test that would otherwise hang.
bool ended_within_bound(pid_t process) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!has_ended(process)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(x_server_test, each_server_has_a_display_of_its_own_repeats_no_key_and_gives_the_display_up_when_it_ends) {
  // Once a server has ended, another test program's server may take its display number at
  // once: a server is told by its process, not by its display.
  pid_t first_process = 0;
  {
    const X_server first;
    const X_server second;
    first_process = first.process();
    EXPECT_FALSE(has_ended(first_process));
    EXPECT_NE(first.name(), second.name());
    EXPECT_TRUE(accepts_connections(first.name()));
    EXPECT_TRUE(accepts_connections(second.name()));
    EXPECT_FALSE(repeats_held_keys(first.name()));
  }
  EXPECT_TRUE(has_ended(first_process));
}

// A test program that CTest kills for taking too long, or that crashes, runs no destructor.
TEST(x_server_test, the_server_ends_with_a_test_program_that_is_killed) {
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    ::close(channel[0]);
    const X_server server;
    const std::string line = server.name() + " " + std::to_string(server.process()) + "\n";
    if (::write(channel[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(1);
    // Killed by the test long before this.
    ::alarm(60);
    while (true) ::pause();
  }
  ::close(channel[1]);
  std::string line;
  char byte = 0;
  while (::read(channel[0], &byte, 1) == 1 && byte != '\n') line += byte;
  ::close(channel[0]);
  std::istringstream fields(line);
  std::string name;
  long server = 0;
  fields >> name >> server;
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(accepts_connections(name));
  EXPECT_TRUE(std::filesystem::exists(socket_of(name)));
  ASSERT_GT(server, 0);

  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);
  EXPECT_TRUE(ended_within_bound(static_cast<pid_t>(server)));
}

}  // namespace
}  // namespace valnor
