#include "platform/folder_write_access.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace valnor::platform {

std::error_code folder_write_error(const std::filesystem::path& folder) noexcept {
  // A file without a name, made as any file is made there and gone when it is closed: the
  // answer is the file system's own, also for root and for a drive mounted read-only.
  const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (descriptor >= 0) {
    ::close(descriptor);
    return {};
  }
  const int error = errno;
  // A file system that cannot make such files says so; the permissions then answer.
  if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) return {error, std::system_category()};
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
  return {errno, std::system_category()};
}

}  // namespace valnor::platform
