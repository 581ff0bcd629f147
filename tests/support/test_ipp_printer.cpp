/*
 * Starts a private dbus-daemon and then an ippeveprinter on a free loopback port, each as a
 * Started_program, and waits until each is reachable before the constructor returns. The printer
 * finds the private bus through DBUS_SYSTEM_BUS_ADDRESS and spools jobs into a folder inside
 * folder_, which documents polls for PDF files. The destructor stops the printer before the bus.
 * folder_, declared first, is destroyed last, after both programs are gone.
 */
#include "support/test_ipp_printer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

namespace valnor::testing {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Checks the condition every few milliseconds until it holds or the bound has passed.
bool holds_within(std::chrono::seconds bound, const std::function<bool()>& condition) {
  // The condition is checked before the deadline, so one that already holds returns at once. A 10
  // s bound allows about a thousand checks 10 ms apart.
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
  // A successful connect means something listens on the port. The probe socket is closed either
  // way.
  const bool connected = connect(socket_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(socket_descriptor);
  return connected;
}

}  // namespace

int unused_port() {
  const int socket_descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel choose a free port at bind, and getsockname reads back which one. The
  // socket is closed again so the printer can bind that port.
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

Test_ipp_printer::Test_ipp_printer(const Options& options) : port_(unused_port()) {
  // folder_ is declared before the other members, so it already exists here.
  const fs::path bus_socket = folder_ / "bus";
  bus_ = std::make_unique<Started_program>(
      "dbus-daemon",
      std::vector<std::string>{"--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus_socket.string()});
  // Waits for the socket file or for the daemon to exit. The second running() check turns an early
  // exit into an exception that carries the daemon's error output.
  if (!holds_within(std::chrono::seconds(10), [&] { return fs::exists(bus_socket) || !bus_->running(); }) ||
      !bus_->running())
    throw std::runtime_error("the message bus did not start: " + bus_->errors());

  fs::create_directory(folder_ / "spool");
  // The spool folder is passed with -d and -k, which documents depends on to find received files.
  // -f gives the accepted formats.
  std::vector<std::string> arguments{"-r", "off", "-n", "localhost", "-p", std::to_string(port_), "-d",
                                     (folder_ / "spool").string(), "-k", "-f", options.formats};
  if (!options.job_script.empty()) {
    const fs::path script = folder_ / "job-script";
    // The script body gets a shell line and owner execute rights before it is handed over with -c.
    std::ofstream(script) << "#!/bin/sh\n" << options.job_script << "\n";
    fs::permissions(script, fs::perms::owner_all);
    arguments.insert(arguments.end(), {"-c", script.string()});
  }
  // The printer's name goes last, after all options.
  arguments.push_back("Talvero testprinter");
  printer_ = std::make_unique<Started_program>(
      "ippeveprinter", arguments,
      std::vector<Environment_change>{{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + bus_socket.string()}});
  // Readiness is judged by a successful connection to the port, with the same early-exit check as
  // for the bus.
  if (!holds_within(std::chrono::seconds(10), [&] { return accepts_connections(port_) || !printer_->running(); }) ||
      !printer_->running())
    throw std::runtime_error("ippeveprinter did not start: " + printer_->errors());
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
  // The result is ignored: after the bound, whatever was found is returned, possibly fewer than
  // expected_count, so the caller's count check shows the shortfall.
  holds_within(bound, [&] {
    // Cleared on each poll so that repeated scans do not add the same file twice.
    found.clear();
    for (const auto& entry : fs::directory_iterator(folder_ / "spool"))
      if (entry.path().extension() == ".pdf") found.push_back(entry.path());
    return found.size() >= expected_count;
  });
  // Sorting by path gives a stable order across calls.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace valnor::testing
