#include "platform/lock_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace valnor::platform {

namespace {

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Each lost race means another holder released in between; a handful is already unheard of.
constexpr int maximum_reopenings = 16;

}  // namespace

namespace detail {

Lock_outcome lock_open_file(int descriptor, const std::filesystem::path& path) noexcept {
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    return errno == EWOULDBLOCK ? Lock_outcome::held_elsewhere : Lock_outcome::failed;
  struct stat opened {};
  struct stat named {};
  if (::fstat(descriptor, &opened) != 0) return Lock_outcome::failed;
  if (::stat(path.c_str(), &named) != 0 || !same_file(opened, named)) return Lock_outcome::replaced;
  return Lock_outcome::locked;
}

}  // namespace detail

Lock_file Lock_file::try_acquire(const std::filesystem::path& path) {
  for (int opening = 0; opening < maximum_reopenings; ++opening) {
    // No O_TRUNC: the file may be another holder's, and its contents are not ours to touch.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) throw std::system_error(errno, std::system_category(), path.string());
    switch (detail::lock_open_file(descriptor, path)) {
      case detail::Lock_outcome::locked:
        return Lock_file(descriptor, path);
      case detail::Lock_outcome::held_elsewhere:
        ::close(descriptor);
        return {};
      case detail::Lock_outcome::replaced:
        ::close(descriptor);
        break;
      case detail::Lock_outcome::failed: {
        const int error = errno;
        ::close(descriptor);
        throw std::system_error(error, std::system_category(), path.string());
      }
    }
  }
  return {};
}

Lock_file::Lock_file(int descriptor, std::filesystem::path path) noexcept
    : descriptor_(descriptor), path_(std::move(path)) {}

Lock_file::Lock_file(Lock_file&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

Lock_file& Lock_file::operator=(Lock_file&& other) noexcept {
  if (this != &other) {
    release();
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

Lock_file::~Lock_file() { release(); }

void Lock_file::release() noexcept {
  if (descriptor_ < 0) return;
  // Remove the file only while the path still names ours: if someone deleted it by hand and a
  // new holder made a fresh one, that one is not ours to remove.
  struct stat opened {};
  struct stat named {};
  if (::fstat(descriptor_, &opened) == 0 && ::lstat(path_.c_str(), &named) == 0 && same_file(opened, named))
    ::unlink(path_.c_str());
  ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace valnor::platform
