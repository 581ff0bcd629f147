/*
 * Saves the path's permissions, then removes all of them; the destructor restores the saved ones.
 */
#include "support/closed_path.h"

#include <utility>

namespace valnor::testing {

Closed_path::Closed_path(std::filesystem::path path)
    : path_(std::move(path)), before_(std::filesystem::status(path_).permissions()) {
  std::filesystem::permissions(path_, std::filesystem::perms::none);
}

Closed_path::~Closed_path() {
  // The destructor ignores failure rather than throwing.
  std::error_code ignored;
  std::filesystem::permissions(path_, before_, ignored);
}

}  // namespace valnor::testing
