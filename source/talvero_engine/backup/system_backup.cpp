#include "talvero_engine/backup/system_backup.h"

#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/data_folder/all_books_lock.h"
#include "talvero_engine/backup/backup_stamps.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/backup/tar_archive.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_engine/data_folder/user_cancel.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace valnor {

namespace {

// The last change of each book, read before any is archived; master data that cannot be read
// are reported when their book is archived.
std::vector<std::string> last_updates_of(const Talvero_user_files& user_files, const All_books_lock& lock) {
  std::vector<std::string> updates;
  for (const Book_index_entry& entry : lock.entries()) {
    try {
      updates.push_back(read_book_metadata(metadata_file_path(user_files.get_book_folder(entry))).last_update());
    } catch (const std::exception&) {
    }
  }
  return updates;
}

// The stop flag is tested between books, which ends the backup with user_cancel; inside a
// book the archive tests it too, and that arrives wrapped in the book's message.
void backup_all_books(const Talvero_user_files& user_files, const All_books_lock& lock,
                      const std::filesystem::path& index, const std::filesystem::path& archive_file,
                      const std::atomic<bool>* stop_flag, Backup_stamps& stamps) {
  tar::archive output(archive_file, user_files.get_user_file_dir(), stop_flag, std::string(backup_header_text));
  output.add_file(index, stop_flag);
  output.add_file(checksum_path(index), stop_flag);
  for (const Book_index_entry& entry : lock.entries()) {
    throw_if_stopped(stop_flag);
    try {
      logging::log_debug() << "Backup system, process folder " << entry.folder_number;
      const std::filesystem::path folder = user_files.get_book_folder(entry);
      stamps.add(folder, read_book_metadata(metadata_file_path(folder)), output);
      output.add_folder(folder, stop_flag);
    } catch (const std::exception& error) {
      throw std::runtime_error(Message_builder() << "Fejl under sikkerhedskopiering af regnskabet \"" << entry.name
                                                 << "\":\n"
                                                 << platform::failure_text(error));
    }
  }
  output.commit();
}

}  // namespace

void backup_system(Talvero_user_files& user_files, const std::filesystem::path& archive_file,
                   const std::atomic<bool>* stop_flag, const std::function<void()>& done) {
  try {
    logging::log_debug() << "Backup system to: " << archive_file.string();
    const All_books_lock lock(&user_files);
    try {
      // Every book gets the same stamp: the moment of the whole backup.
      Backup_stamps stamps(backup_time_after(last_updates_of(user_files, lock)));
      backup_all_books(user_files, lock, user_files.get_index_path(), archive_file, stop_flag, stamps);
      stamps.write_to_books(user_files.get_user_file_dir(), Talvero_user_files::change_record_name, archive_file);
    } catch (const std::exception& error) {
      logging::log_error() << "system backup exception: " << error.what();
      throw;
    }
    logging::log_debug() << "Backup system done";
  } catch (...) {
    if (done) done();
    throw;
  }
  if (done) done();
}

}  // namespace valnor
