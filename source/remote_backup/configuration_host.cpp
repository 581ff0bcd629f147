#include "remote_backup/configuration_host.h"

#include "core/environment.h"

namespace valnor {

Configuration_host configuration_host() {
  Configuration_host host{getenv_utf8("TALVERO_BACKUP_CONFIG_HOST"), getenv_utf8("TALVERO_BACKUP_CONFIG_PORT")};
  if (host.name.empty()) host.name = VALNOR_BACKUP_CONFIG_HOST;
  if (host.port.empty()) host.port = "443";
  return host;
}

}  // namespace valnor
