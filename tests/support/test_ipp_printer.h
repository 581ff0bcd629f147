#pragma once
// A real IPP printer for tests: CUPS's ippeveprinter on 127.0.0.1, which keeps every document
// it is sent in a spool folder.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace valnor::testing {

// A program started beside the test and stopped with it.
class Test_process {
public:
  Test_process(const std::vector<std::string>& arguments, const std::vector<std::string>& extra_environment,
               const std::filesystem::path& log);
  ~Test_process();
  Test_process(const Test_process&) = delete;
  Test_process& operator=(const Test_process&) = delete;

  bool has_ended();
  void stop();

private:
  pid_t pid_ = 0;
};

// A port on 127.0.0.1 that nothing listens on now.
int unused_port();

// ippeveprinter announces itself through Avahi, which needs a message bus to talk to even when
// no Avahi daemon runs; the printer gets a private bus of its own, so the test needs no system
// services.
class Test_ipp_printer {
public:
  Test_ipp_printer();
  ~Test_ipp_printer();

  // "127.0.0.1:<port>", as a CUPS server name.
  std::string server() const;
  std::string uri() const;

  // The documents received so far, waiting at most the bound for the given count.
  std::vector<std::filesystem::path> documents(std::size_t expected_count,
                                               std::chrono::seconds bound = std::chrono::seconds(20)) const;

private:
  Temporary_folder folder_;
  int port_;
  std::unique_ptr<Test_process> bus_;
  std::unique_ptr<Test_process> printer_;
};

}  // namespace valnor::testing
