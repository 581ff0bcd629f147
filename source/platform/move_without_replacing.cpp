#include "platform/move_without_replacing.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>

#include "platform/file_calls.h"

namespace valnor::platform {

void move_without_replacing(const std::filesystem::path& source, const std::filesystem::path& target) {
  // A plain rename would silently put a folder in the place of an empty one, and a check
  // before it would leave a gap in which another running copy could make the target.
  if (file_calls().rename_without_replacing(source, target) == 0) return;
  throw std::filesystem::filesystem_error("rename", source, target, std::error_code(errno, std::system_category()));
}

}  // namespace valnor::platform
