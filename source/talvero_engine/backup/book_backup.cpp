#include "talvero_engine/backup/book_backup.h"

#include "core/logging.h"
#include "talvero_engine/backup/backup_stamps.h"
#include "talvero_engine/backup/tar_archive.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/book_folder_change.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_engine/data_folder/user_cancel.h"

#include <exception>

namespace valnor {

namespace {

void backup_book_folder(const Book_owner& owner, const std::filesystem::path& archive_file,
                        const std::atomic<bool>* stop_flag, bool stamp) {
  logging::log_debug() << "Backup book \"" << owner.get_name() << "\", target " << archive_file.string();
  // A change of the book left unfinished is finished first, so that the archive holds the
  // book as it stands and never the record of a change.
  tidy_book_folder(owner.get_folder());
  Book_metadata metadata = owner.read_metadata();
  metadata.log_contents();
  // Checked after tidying and reading, before any archive is begun.
  throw_if_stopped(stop_flag);
  try {
    const std::string header_text(backup_header_text);
    if (stamp) {
      // The stamp is a second later than the book's last update; the scratch folder of stamps goes
      // when it leaves this block, after write_to_books.
      Backup_stamps stamps(backup_time_after({metadata.last_update()}));
      tar::Stand_ins stand_ins;
      stamps.add(owner.get_folder(), std::move(metadata), stand_ins);
      tar::archive_folder(owner.get_folder(), archive_file, stop_flag, header_text, stand_ins);
      stamps.write_to_books(owner.get_folder(), book_change_record_name, archive_file);
    } else {
      tar::archive_folder(owner.get_folder(), archive_file, stop_flag, header_text);
    }
    logging::log_debug() << "Backup done, book \"" << owner.get_name() << "\", target \"" << archive_file.string()
                         << "\"";
  } catch (const std::exception& error) {
    logging::log_error() << "backup_book exception: " << error.what();
    throw;
  }
}

}  // namespace

void backup_book(const Book_owner& owner, const std::filesystem::path& archive_file,
                 const std::atomic<bool>* stop_flag, bool stamp, const std::function<void()>& done) {
  try {
    backup_book_folder(owner, archive_file, stop_flag, stamp);
  } catch (...) {
    // done runs before the rethrow so a waiting caller learns of the end on failure too.
    if (done) done();
    throw;
  }
  if (done) done();
}

}  // namespace valnor
