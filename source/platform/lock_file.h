#pragma once
// An exclusive lock held through an open lock file, shared fairly between processes and
// between lock holders inside one process.

#include <filesystem>

namespace valnor::platform {

class Lock_file {
public:
  // Holds nothing.
  Lock_file() noexcept = default;

  // One attempt without waiting. The result holds nothing when someone else holds the lock.
  // A lock file that cannot be opened or made there (no permission, a read-only folder, a
  // full disk), or a lock the system cannot take at all, is no lock held by another: that
  // throws std::system_error with the system's reason and the lock file's path.
  static Lock_file try_acquire(const std::filesystem::path& path);

  Lock_file(Lock_file&& other) noexcept;
  Lock_file& operator=(Lock_file&& other) noexcept;
  Lock_file(const Lock_file&) = delete;
  Lock_file& operator=(const Lock_file&) = delete;
  ~Lock_file();

  bool held() const noexcept { return descriptor_ >= 0; }

  // Removes the lock file and then closes it, so nobody can lock a file that is about to go.
  void release() noexcept;

private:
  Lock_file(int descriptor, std::filesystem::path path) noexcept;

  int descriptor_ = -1;
  std::filesystem::path path_;
};

namespace detail {

enum class Lock_outcome { locked, held_elsewhere, replaced, failed };

// Locks an already open lock file and checks that the path still names it. A holder releases
// by removing the file, so a file opened just before that removal can be locked once its old
// holder is gone, yet no longer guards anything: that is `replaced`, and the caller opens again.
// `failed` when the system could not lock or look at the file at all; errno then tells why.
Lock_outcome lock_open_file(int descriptor, const std::filesystem::path& path) noexcept;

}  // namespace detail

}  // namespace valnor::platform
