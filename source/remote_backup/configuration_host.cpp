/*
 * Picks the configuration host from environment variables, falling back to the build's host and to
 * port 443; no host at all means no service.
 */
#include "remote_backup/configuration_host.h"

#include "core/environment.h"

namespace valnor {

std::optional<Configuration_host> configuration_host() {
  Configuration_host host{getenv_utf8("TALVERO_BACKUP_CONFIG_HOST"), getenv_utf8("TALVERO_BACKUP_CONFIG_PORT")};
  if (host.name.empty()) host.name = VALNOR_REMOTE_BACKUP_HOST;
  if (host.name.empty()) return std::nullopt;
  if (host.port.empty()) host.port = "443";
  return host;
}

bool remote_backup_is_configured() { return configuration_host().has_value(); }

}  // namespace valnor
