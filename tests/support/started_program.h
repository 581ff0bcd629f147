#pragma once
// Another program started by a test, as a user starts it: its own process, the arguments and
// environment the test chose, and what it writes to standard output and error kept in files.

#include "support/temporary_folder.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace valnor::testing {

// A variable to set, or to remove when it has no value.
using Environment_change = std::pair<std::string, std::optional<std::string>>;

class Started_program {
public:
  // Starts the program (a path, or a name looked up in PATH) with the test's environment
  // changed as given. Throws std::runtime_error when it cannot be started.
  Started_program(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<Environment_change>& environment = {});
  // A program still running is stopped.
  ~Started_program();
  Started_program(const Started_program&) = delete;
  Started_program& operator=(const Started_program&) = delete;

  // Its exit code once it has ended, waiting at most the bound; nothing when it did not end
  // in time or ended through a signal.
  std::optional<int> wait(double bound_seconds);
  bool running();
  // Ends it with SIGTERM, as a system shutting down does, and waits for its end; one that
  // does not end in time is killed.
  void stop();
  // Sends the signal and returns at once.
  void send_signal(int signal_number);
  // How it ended, for a test's message: "afsluttet med kode 1", "stoppet af signal 9
  // (SIGKILL)"; empty while it runs.
  std::string how_it_ended();

  std::string output() const { return read_file(folder_ / "stdout"); }
  std::string errors() const { return read_file(folder_ / "stderr"); }

private:
  Temporary_folder folder_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace valnor::testing
