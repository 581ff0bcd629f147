#pragma once
// The backup server's address, looked up in "backup.cfg" on the configuration host.

#include <atomic>
#include <string>

#include "remote_backup/configuration_host.h"

namespace valnor {

struct Server_address {
  std::string host;  // name or address, as the file gives it
  std::string port;  // decimal number or service name, as the file gives it
};

// Fetches "/backup.cfg" from the configuration host and takes "target" and "port" from the
// lines before its first section header. Never throws: both fields are set, or both are
// empty after any failure, which is logged. The stop flag aborts the request while it
// waits; a stop gives an empty address without a log line.
Server_address look_up_server_address(const Configuration_host& configuration_host, const std::string& user_agent,
                                      const std::atomic<bool>& stop_flag);

}  // namespace valnor
