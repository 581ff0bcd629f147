#pragma once
// Where the backup server's address is fetched from: the build's configuration host on the
// HTTPS port, unless the environment names another one (tests and self-hosting users do).

#include <string>

namespace valnor {

struct Configuration_host {
  std::string name;  // connected to, and sent as the "Host" header
  std::string port;  // decimal number or service name
};

// TALVERO_BACKUP_CONFIG_HOST and TALVERO_BACKUP_CONFIG_PORT, each when set, else the host
// chosen at build time and "443".
Configuration_host configuration_host();

}  // namespace valnor
