#pragma once
// A file or folder that no one may read, write or list: mode 000, as a user makes it with
// chmod to keep others out.

#include <filesystem>

namespace valnor::testing {

// Takes every permission from the existing path while it lives and gives back the ones it had
// as it goes, so the test's folder can be cleaned up whatever way the test ends. Root passes
// over the mode unless a Without_file_privileges is in force on the thread.
class Closed_path {
public:
  explicit Closed_path(std::filesystem::path path);
  ~Closed_path();
  Closed_path(const Closed_path&) = delete;
  Closed_path& operator=(const Closed_path&) = delete;

private:
  std::filesystem::path path_;
  std::filesystem::perms before_;
};

}  // namespace valnor::testing
