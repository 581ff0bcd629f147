#include "talvero_engine/backup/backup_stamps.h"

#include "core/checks.h"
#include "core/date_time.h"
#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/temp_directory.h"
#include "platform/durable_change.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/book_folder_change.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>
#include <utility>

namespace valnor {

namespace {

constexpr const char* last_backup_key = "Senest sikkerhedskopieret";

}  // namespace

std::string backup_time_after(const std::vector<std::string>& last_updates) {
  Date_time latest;
  for (const std::string& text : last_updates) latest = std::max(latest, Date_time::try_parse(text));
  for (;;) {
    // A clock set back behind a change is not waited for: that book is only backed up once
    // more the next time.
    const Date_time now = Date_time::now();
    if (now != latest) return now.to_text();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Backup_stamps::Backup_stamps(std::string time_stamp)
    : time_stamp_(std::move(time_stamp)), scratch_folder_(make_subdir()) {}

Backup_stamps::~Backup_stamps() {
  call_ignoring_exceptions([this] { std::filesystem::remove_all(scratch_folder_); });
}

void Backup_stamps::add(const std::filesystem::path& book_folder, Book_metadata metadata,
                        tar::Stand_ins& stand_ins) {
  metadata.set(last_backup_key, time_stamp_);
  // One subfolder per book, since every book's file has the same name.
  const std::filesystem::path staged_folder = scratch_folder_ / std::to_string(books_.size() + 1);
  platform::make_folder_if_free(staged_folder);
  const std::filesystem::path staged = metadata_file_path(staged_folder);
  write_book_metadata(staged, false, metadata);
  const std::filesystem::path own = metadata_file_path(book_folder);
  stand_ins[own] = staged;
  stand_ins[checksum_path(own)] = checksum_path(staged);
  // A checksum left pending by an interrupted write vouches for the file too; archived as it
  // is, it would vouch for content the archive does not hold.
  stand_ins[pending_checksum_path(own)] = checksum_path(staged);
  books_.push_back({book_folder, std::move(metadata)});
}

void Backup_stamps::add(const std::filesystem::path& book_folder, Book_metadata metadata, tar::archive& output) {
  tar::Stand_ins stand_ins;
  add(book_folder, std::move(metadata), stand_ins);
  for (const auto& [file, source] : stand_ins) output.add_stand_in(file, source);
}

void Backup_stamps::write_to_books(const std::filesystem::path& folder, std::string_view record_name,
                                   const std::filesystem::path& archive_file) const {
  try {
    platform::Durable_change change(folder, std::string(record_name));
    for (const Stamped_book& book : books_)
      write_book_metadata(metadata_file_path(book.book_folder), false, book.metadata);
    // One book's own folder, or the data folder that holds them all.
    if (books_.size() == 1 && folder == books_.front().book_folder)
      commit_book_change(change, books_.front().metadata.book_name());
    else
      commit_data_folder_change(change);
  } catch (const std::exception& error) {
    // The archive is whole and may have replaced an older one of its name: taking it away
    // would leave the user with no backup at all, while an unmarked book costs only a backup
    // made once more.
    logging::log_error() << "backup: the books could not be stamped, the archive stays: " << error.what();
    throw std::runtime_error(Message_builder() << platform::failure_text(error) << "\nSikkerhedskopien \""
                                               << archive_file.string()
                                               << "\" er hel og bliver liggende; kun tidspunktet for den kunne"
                                                  " ikke noteres i regnskabet.");
  }
}

}  // namespace valnor
