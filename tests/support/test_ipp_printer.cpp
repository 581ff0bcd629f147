#include "support/test_ipp_printer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace valnor::testing {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Checks the condition every few milliseconds until it holds or the bound has passed.
bool holds_within(std::chrono::seconds bound, const std::function<bool()>& condition) {
  const auto deadline = Clock::now() + bound;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

bool accepts_connections(int port) {
  const int socket_descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopback(port);
  const bool connected = connect(socket_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(socket_descriptor);
  return connected;
}

}  // namespace

Test_process::Test_process(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extra_environment, const fs::path& log) {
  std::vector<std::string> environment(extra_environment);
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int started = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) throw std::runtime_error("could not start " + arguments[0] + ": " + std::strerror(started));
}

Test_process::~Test_process() {
  stop();
}

bool Test_process::has_ended() {
  if (pid_ == 0) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  pid_ = 0;
  return true;
}

void Test_process::stop() {
  if (pid_ == 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = 0;
}

int unused_port() {
  const int socket_descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (bind(socket_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(socket_descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(socket_descriptor);
    throw std::runtime_error("no free port on 127.0.0.1");
  }
  close(socket_descriptor);
  return ntohs(address.sin_port);
}

Test_ipp_printer::Test_ipp_printer() : port_(unused_port()) {
  const fs::path bus_socket = folder_ / "bus";
  bus_ = std::make_unique<Test_process>(
      std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--address=unix:path=" + bus_socket.string()},
      std::vector<std::string>{}, folder_ / "bus.log");
  if (!holds_within(std::chrono::seconds(10), [&] { return fs::exists(bus_socket) || bus_->has_ended(); }) ||
      bus_->has_ended())
    throw std::runtime_error("the message bus did not start: " + read_file(folder_ / "bus.log"));

  fs::create_directory(folder_ / "spool");
  printer_ = std::make_unique<Test_process>(
      std::vector<std::string>{"ippeveprinter", "-r", "off", "-n", "localhost", "-p", std::to_string(port_), "-d",
                               (folder_ / "spool").string(), "-k", "-f", "application/pdf", "Talvero testprinter"},
      std::vector<std::string>{"DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + bus_socket.string()}, folder_ / "printer.log");
  if (!holds_within(std::chrono::seconds(10), [&] { return accepts_connections(port_) || printer_->has_ended(); }) ||
      printer_->has_ended())
    throw std::runtime_error("ippeveprinter did not start: " + read_file(folder_ / "printer.log"));
}

Test_ipp_printer::~Test_ipp_printer() {
  printer_->stop();
  bus_->stop();
}

std::string Test_ipp_printer::server() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string Test_ipp_printer::uri() const {
  return "ipp://" + server() + "/ipp/print";
}

std::vector<fs::path> Test_ipp_printer::documents(std::size_t expected_count, std::chrono::seconds bound) const {
  std::vector<fs::path> found;
  holds_within(bound, [&] {
    found.clear();
    for (const auto& entry : fs::directory_iterator(folder_ / "spool"))
      if (entry.path().extension() == ".pdf") found.push_back(entry.path());
    return found.size() >= expected_count;
  });
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace valnor::testing
