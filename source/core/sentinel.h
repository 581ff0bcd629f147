#pragma once
// Keeps a file or folder from being used by two running copies of the program at once.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace valnor {

// Holds the lock file "~<name>.lock" beside the guarded path for as long as it lives. The lock
// works between processes and between two Sentinels of one process alike; a lock file left
// behind by a program that died holds no lock.
class Sentinel {
public:
  class lock_failed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
  };

  // Holds nothing; a lock can be moved into it.
  Sentinel() noexcept;

  // Takes the lock with up to max(tries, 1) attempts 100 ms apart, or throws lock_failed when
  // another holds it. A lock file that cannot be made or opened at all means no one else holds
  // it: that throws std::runtime_error "Låsning af \"<guarded>\" mislykkedes, da låsefilen
  // \"<lock file>\" ikke kunne åbnes" with the system's reason on a line of its own, at once.
  Sentinel(const std::filesystem::path& guarded, int tries);

  // One attempt. Where a held lock is normal, it is no exception: the error is cleared on
  // success, set to std::errc::file_exists when the lock is held elsewhere, and to the
  // system's reason when the lock file cannot be opened.
  Sentinel(const std::filesystem::path& guarded, std::error_code& error);

  Sentinel(Sentinel&& other) noexcept;
  // Releases the lock this one held, then takes over the other's.
  Sentinel& operator=(Sentinel&& other) noexcept;
  Sentinel(const Sentinel&) = delete;
  Sentinel& operator=(const Sentinel&) = delete;
  ~Sentinel();

  bool holds_lock() const noexcept;

private:
  struct Lock_state;
  std::unique_ptr<Lock_state> state_;
};

}  // namespace valnor
