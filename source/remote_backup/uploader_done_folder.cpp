// Recording sent jobs in their books: the upload stamps in the book's master data.

#include "remote_backup/uploader.h"

#include <vector>

#include "core/date_time.h"
#include "core/logging.h"
#include "core/sentinel.h"
#include "remote_backup/upload_job.h"
#include "talvero_engine/data_folder/book_owner.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

namespace valnor {

// A job is recorded only when its book is still the one that was sent: the same name in the
// index, the same identity (not replaced by another book of that name, say by a restore) and
// the same generation (not saved since it was queued). Any other job is dropped without a
// stamp, and its book, which still needs a copy, is queued again. A job whose book is in use
// waits in "dd".
void Uploader::process_done_folder() {
  std::vector<std::filesystem::directory_entry> entries;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(d_folder))
    entries.push_back(entry);

  std::vector<std::filesystem::path> to_remove;
  std::vector<std::filesystem::path> to_set_aside;
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::filesystem::path& job = entry.path();
    // Neither kind can ever be recorded; left in place it would stop every later pass.
    if (!is_job_folder(entry)) {
      discard(job, "ikke en mappe");
      continue;
    }
    Book_metadata sent;
    try {
      sent = read_job_metadata(job);
    } catch (const std::exception& error) {
      discard(job, error.what());
      continue;
    }
    const std::string name = sent.book_name();
    const std::string upload_time = sent.get(Book_metadata::remote_copied_key);
    logging::log_trace() << "process_done_folder: '" << name << "', folder " << job.string() << ", id " << sent.id()
                         << ", gen " << sent.generation_text() << ", uptime " << upload_time;
    try {
      if (!user_files->book_exists(name)) {
        logging::log_debug() << "Did not update upload timestamp for " << name << ": book not found";
      } else {
        const Book_owner owner = user_files->open_book(name);
        Book_metadata stored = owner.read_metadata();
        if (stored.id() != sent.id()) {
          logging::log_debug() << "Did not update upload timestamp for " << name << ": different dynamic id";
        } else {
          logging::log_debug() << "process_done_folder: book '" << name << "' same dynamic id";
          if (stored.generation() != sent.generation()) {
            logging::log_debug() << "Did not update upload timestamp for " << name << ": different generation";
          } else {
            logging::log_debug() << "process_done_folder: book '" << name << "' same generation";
            try {
              stored.set(Book_metadata::remote_copied_key, Date_time(upload_time).to_text());
              stored.set_remote_copy_generation(sent.generation());
              write_book_metadata(owner.metadata_file_path(), false, stored);
              logging::log_debug() << "Updated upload timestamp for " << name << ", gen " << sent.generation();
              stamped_generations[sent.id()] = sent.generation();
            } catch (const std::exception& error) {
              logging::log_error() << "Failed to update upload timestamp: " << error.what()
                                   << ", timestamp string was '" << upload_time << "'";
            }
          }
        }
      }
      to_remove.push_back(job);
    } catch (const Sentinel::lock_failed&) {
      logging::log_debug() << "process_done_folder: book '" << name << "' is in use";
      to_set_aside.push_back(job);
    } catch (const std::exception& error) {
      logging::log_error() << "process_done_folder: book '" << name << "': " << error.what();
      to_remove.push_back(job);
    }
  }

  // The same job, queued again while its book was in use and sent a second time, may already
  // wait in "dd".
  for (const std::filesystem::path& job : to_set_aside) move_job_or_drop_duplicate(job, dd_folder);
  for (const std::filesystem::path& job : to_remove) std::filesystem::remove_all(job);
  // Every job of "d" is now gone or in "dd". Only an entry that could not be discarded is
  // left; it is passed over again on the next call instead of ending the program.
  logging::log_debug() << "process_done_folder finished";
}

}  // namespace valnor
