#include "talvero_engine/backup/scratch_folder.h"

#include "platform/durable_change.h"

namespace valnor {

std::filesystem::path make_numbered_folder(const std::filesystem::path& parent, const std::string& prefix) {
  const std::filesystem::path absolute_parent = std::filesystem::absolute(parent);
  for (long number = 1;; ++number) {
    std::filesystem::path candidate = absolute_parent / (prefix + std::to_string(number));
    // Making the folder is the test: another thread or copy of the program may take the
    // same number between a test for existence and the making.
    if (platform::make_folder_if_free(candidate)) return candidate;
  }
}

}  // namespace valnor
