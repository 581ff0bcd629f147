/*
 * Ties a book folder's lock to the owner's lifetime and moves that lock between owners. For a
 * folder not yet kept, it removes the folder through the supplied callback before the lock goes.
 * It also reads the book's master data to answer the backup questions.
 */
#include "talvero_engine/data_folder/book_owner.h"

#include "core/checks.h"
#include "core/date_time.h"
#include "platform/durable_change.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/book_folder_change.h"

#include <utility>

namespace valnor {

// lock_ is built from folder_, which works only because folder_ is declared before lock_ and so is
// initialized first.
Book_owner::Book_owner(Remove_folder remove_folder, std::string name, std::filesystem::path folder, int keep_flag)
    : remove_folder_(std::move(remove_folder)),
      name_(std::move(name)),
      folder_(std::move(folder)),
      lock_(folder_, 1),
      keep(keep_flag) {
  // Runs after the lock is held, so no other owner writes the folder while it is tidied.
  tidy_book_folder(folder_);
}

Book_owner::Book_owner(Book_owner&& other) noexcept
    : remove_folder_(std::exchange(other.remove_folder_, nullptr)),
      name_(std::exchange(other.name_, {})),
      folder_(std::exchange(other.folder_, {})),
      lock_(std::move(other.lock_)),
      keep(std::exchange(other.keep, 1)) {}

Book_owner& Book_owner::operator=(Book_owner&& other) noexcept {
  if (this != &other) {
    release();
    remove_folder_ = std::exchange(other.remove_folder_, nullptr);
    name_ = std::exchange(other.name_, {});
    folder_ = std::exchange(other.folder_, {});
    lock_ = std::move(other.lock_);
    keep = std::exchange(other.keep, 1);
  }
  return *this;
}

Book_owner::~Book_owner() { release(); }

std::filesystem::path Book_owner::metadata_file_path() const { return valnor::metadata_file_path(folder_); }

Book_metadata Book_owner::read_metadata() const { return read_book_metadata(metadata_file_path()); }

bool Book_owner::changed_since_last_backup() const {
  const Book_metadata metadata = read_metadata();
  const std::string last_backup = metadata.last_backup();
  if (last_backup.empty()) return true;
  const std::string last_update = metadata.last_update();
  const Date_time updated = last_update.empty() ? Date_time() : Date_time(last_update);
  // The stamps hold whole seconds, so a change in the second of the backup may have come after
  // it: a book backed up once more too many is better than a change never backed up.
  return Date_time(last_backup) <= updated;
}

bool Book_owner::needs_remote_copy() const {
  const Book_metadata metadata = read_metadata();
  // The texts are compared as stored: a remote generation "4" against a present "5" gives true.
  return metadata.get_remote_copy_generation() != metadata.generation_text();
}

void Book_owner::release() noexcept {
  // The callback gets the lock so it can remove the folder while still holding it. Exceptions are
  // swallowed because release runs from the noexcept destructor and move assignment.
  if (remove_folder_ && !name_.empty() && keep == 0)
    call_ignoring_exceptions([this] { remove_folder_(name_, &lock_); });
  // Reset afterwards, so a lock the callback left held is released here too. Resetting keep to 1
  // makes a second release do nothing.
  lock_ = Sentinel();
  remove_folder_ = nullptr;
  name_.clear();
  folder_.clear();
  keep = 1;
}

}  // namespace valnor
