#pragma once
// Sends the process-wide log to a file for one test, so the test can read what was logged.

#include <string>

#include "core/logging.h"
#include "support/temporary_folder.h"

namespace valnor::testing {

class Log_capture {
public:
  Log_capture() {
    logging::set_level(logging::severity_level::debug);
    logging::set_log_file(std::ios_base::out | std::ios_base::trunc, folder_ / "talvero.log");
  }
  ~Log_capture() {
    { logging::logging_control closes_the_log; }
    logging::set_level(logging::severity_level::info);
  }
  Log_capture(const Log_capture&) = delete;
  Log_capture& operator=(const Log_capture&) = delete;

  std::string text() const { return read_file(folder_ / "talvero.log"); }

private:
  Temporary_folder folder_;
};

}  // namespace valnor::testing
