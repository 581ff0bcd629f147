#pragma once
// A real IPP printer for tests: CUPS's ippeveprinter on 127.0.0.1, which keeps every document
// it is sent in a spool folder.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/started_program.h"
#include "support/temporary_folder.h"

namespace valnor::testing {

// A port on 127.0.0.1 that nothing listens on now.
int unused_port();

// ippeveprinter announces itself through Avahi, which needs a message bus to talk to even when
// no Avahi daemon runs; the printer gets a private bus of its own, so the test needs no system
// services.
class Test_ipp_printer {
public:
  struct Options {
    // The document formats the printer takes.
    std::string formats = "application/pdf";
    // When not empty, a shell script the printer runs for each job, as a printer driver: the
    // job is processing while it runs, and what it writes as "STATE: +paused" on its error
    // output becomes the printer's state reason.
    std::string job_script;
  };

  Test_ipp_printer() : Test_ipp_printer(Options{}) {}
  explicit Test_ipp_printer(const Options& options);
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
  std::unique_ptr<Started_program> bus_;
  std::unique_ptr<Started_program> printer_;
};

}  // namespace valnor::testing
