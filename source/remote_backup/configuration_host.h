#pragma once
// Where the backup server's address is fetched from, when a backup service is configured at
// all: the host the build names, or the one the environment names (tests and self-hosting
// users do).

#include <optional>
#include <string>

namespace valnor {

struct Configuration_host {
  std::string name;  // connected to, and sent as the "Host" header
  std::string port;  // decimal number or service name
};

// TALVERO_BACKUP_CONFIG_HOST when set, else the host chosen at build time; on the port
// TALVERO_BACKUP_CONFIG_PORT, else "443". None when neither names a host.
std::optional<Configuration_host> configuration_host();

// Whether a backup service is configured. Without one there is no remote backup: the uploader
// does not start, so it neither asks for the server nor has anything to tell the user.
bool remote_backup_is_configured();

}  // namespace valnor
