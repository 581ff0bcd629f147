#pragma once
// A folder in which no file can be made, by root too: CI runs as root, whom permissions do not
// stop.

#include <filesystem>

namespace valnor::testing {

// Marks the existing folder unchangeable (the file system's immutable flag, which only root
// may set and which holds root too), or, for any other user, takes away its write
// permission; the folder is as before when the object goes.
class Unwritable_folder {
public:
  explicit Unwritable_folder(std::filesystem::path folder);
  ~Unwritable_folder();
  Unwritable_folder(const Unwritable_folder&) = delete;
  Unwritable_folder& operator=(const Unwritable_folder&) = delete;

  // False where neither way is open (root on a file system without the flag): the test has
  // nothing to try then.
  bool unwritable() const { return marked_ || closed_; }

private:
  std::filesystem::path folder_;
  bool marked_ = false;
  bool closed_ = false;
};

}  // namespace valnor::testing
