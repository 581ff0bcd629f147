/*
 * Holds a book's name and folder together with a lock on that folder. When it is released with
 * keep equal to 0, it asks the user files to remove the folder, handing over the lock. A move
 * transfers everything and leaves the source with no user files, an empty name and keep 1, so the
 * source's own release does nothing.
 */
#include "talvero_engine/book_owner.h"

#include "core/checks.h"
#include "talvero_engine/talvero_user_files.h"

#include <utility>

namespace valnor {

Book_owner::Book_owner(Talvero_user_files* user_files, std::string name, std::filesystem::path folder, int keep_flag)
    : user_files_(user_files), name_(std::move(name)), folder_(std::move(folder)), lock_(folder_, 1), keep(keep_flag) {}

Book_owner::Book_owner(Book_owner&& other) noexcept
    : user_files_(std::exchange(other.user_files_, nullptr)),
      name_(std::exchange(other.name_, {})),
      folder_(std::exchange(other.folder_, {})),
      lock_(std::move(other.lock_)),
      keep(std::exchange(other.keep, 1)) {}

Book_owner& Book_owner::operator=(Book_owner&& other) noexcept {
  if (this != &other) {
    // The target is released first, so a folder it held unkept is removed before it takes over the
    // other owner's.
    release();
    user_files_ = std::exchange(other.user_files_, nullptr);
    name_ = std::exchange(other.name_, {});
    folder_ = std::exchange(other.folder_, {});
    lock_ = std::move(other.lock_);
    keep = std::exchange(other.keep, 1);
  }
  return *this;
}

Book_owner::~Book_owner() { release(); }

std::filesystem::path Book_owner::metadata_file_path() const { return folder_ / "stamdata.csv"; }

void Book_owner::release() noexcept {
  if (user_files_ != nullptr && !name_.empty() && keep == 0)
    call_ignoring_exceptions([this] { user_files_->remove_book_folder(name_, &lock_); });
  // The lock is dropped only after the removal attempt, so the folder stays locked while it is
  // being removed.
  lock_ = Sentinel();
  user_files_ = nullptr;
  name_.clear();
  folder_.clear();
  keep = 1;
}

}  // namespace valnor
