#include "talvero_engine/data_folder/book_owner.h"

#include "core/checks.h"
#include "core/date_time.h"
#include "platform/durable_change.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/book_folder_change.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <utility>

namespace valnor {

Book_owner::Book_owner(Talvero_user_files* user_files, std::string name, std::filesystem::path folder, int keep_flag)
    : user_files_(user_files), name_(std::move(name)), folder_(std::move(folder)), lock_(folder_, 1), keep(keep_flag) {
  tidy_book_folder(folder_);
}

Book_owner::Book_owner(Book_owner&& other) noexcept
    : user_files_(std::exchange(other.user_files_, nullptr)),
      name_(std::exchange(other.name_, {})),
      folder_(std::exchange(other.folder_, {})),
      lock_(std::move(other.lock_)),
      keep(std::exchange(other.keep, 1)) {}

Book_owner& Book_owner::operator=(Book_owner&& other) noexcept {
  if (this != &other) {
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

std::filesystem::path Book_owner::metadata_file_path() const { return valnor::metadata_file_path(folder_); }

Book_metadata Book_owner::read_metadata() const { return read_book_metadata(metadata_file_path()); }

bool Book_owner::changed_since_last_backup() const {
  const Book_metadata metadata = read_metadata();
  const std::string last_backup = metadata.last_backup();
  if (last_backup.empty()) return true;
  const std::string last_update = metadata.last_update();
  const Date_time updated = last_update.empty() ? Date_time() : Date_time(last_update);
  return Date_time(last_backup) < updated;
}

bool Book_owner::needs_remote_copy() const {
  const Book_metadata metadata = read_metadata();
  return metadata.get_remote_copy_generation() != metadata.generation_text();
}

void Book_owner::release() noexcept {
  // Still being made, the folder is not in the index, and while its lock is held nobody else
  // uses it.
  if (user_files_ != nullptr && !name_.empty() && keep == 0)
    call_ignoring_exceptions([this] { platform::remove_tree(folder_); });
  lock_ = Sentinel();
  user_files_ = nullptr;
  name_.clear();
  folder_.clear();
  keep = 1;
}

}  // namespace valnor
