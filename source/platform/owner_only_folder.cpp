#include "platform/owner_only_folder.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace valnor::platform {

void create_owner_only_folder(const std::filesystem::path& folder) {
  // Made with its final mode at once: a folder widened by the umask and narrowed afterwards
  // could be opened by somebody else in between.
  if (::mkdir(folder.c_str(), 0700) == 0) return;
  const int error = errno;
  std::error_code not_a_folder;
  if (error == EEXIST && std::filesystem::is_directory(folder, not_a_folder)) return;
  throw std::filesystem::filesystem_error("mkdir", folder, std::error_code(error, std::system_category()));
}

}  // namespace valnor::platform
