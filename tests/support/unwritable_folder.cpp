/*
 * Makes a folder unwritable by setting the immutable flag through ioctl when running as root, or
 * by removing owner write permission otherwise. It records which of the two was done, so the
 * destructor undoes only that.
 */
#include "support/unwritable_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace valnor::testing {

namespace {

// Sets or clears the immutable flag; false when the file system or the user may not.
bool set_immutable(const std::filesystem::path& folder, bool immutable) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  int flags = 0;
  // The flags are read first and only the immutable bit is changed, so the folder's other
  // attribute bits are kept.
  bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(descriptor);
  return done;
}

}  // namespace

Unwritable_folder::Unwritable_folder(std::filesystem::path folder) : folder_(std::move(folder)) {
  // For root only the flag is tried. If it fails, neither member is set and unwritable() reports
  // false.
  if (::geteuid() == 0) {
    marked_ = set_immutable(folder_, true);
    return;
  }
  std::error_code error;
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove,
                               error);
  // closed_ is set only when the permission change succeeded, so the destructor adds write
  // permission back only then.
  closed_ = !error;
}

Unwritable_folder::~Unwritable_folder() {
  if (marked_) set_immutable(folder_, false);
  std::error_code ignored;
  if (closed_)
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                 ignored);
}

}  // namespace valnor::testing
