// The upload jobs on disk: making the job folders, turning books into jobs in "t" and
// publishing them in "q", and choosing the next job for the worker.

#include "remote_backup/uploader.h"

#include <set>
#include <system_error>
#include <vector>

#include "core/logging.h"
#include "core/sentinel.h"
#include "core/text_cleaning.h"
#include "core/timestamps.h"
#include "platform/file_error_reason.h"
#include "platform/move_without_replacing.h"
#include "remote_backup/upload_job.h"
#include "talvero_engine/backup/book_backup.h"
#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/book_owner.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/book/temporary_settings.h"
#include "talvero_engine/vouchers/voucher_file_names.h"

namespace valnor {

namespace {

// The name the server stores the archive under: the time of queueing first, so two jobs of
// one book never share it, then at most 100 bytes of the book's name.
std::string backup_file_name(const std::string& book_name, const Backup_settings& settings) {
  return make_safe_file_name(local_timestamp_compact() + " - " + byte_length_limit(100, sanitize_filename(book_name)) +
                             settings.book_backup_extension);
}

// The job folders in one folder of the upload area, listed to the end before any is acted
// on: removing entries while the folder is being read could make the listing skip some.
std::vector<std::filesystem::directory_entry> job_folders_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::directory_entry> folders;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
    if (is_job_folder(entry)) folders.push_back(entry);
  return folders;
}

}  // namespace

void Uploader::create_folders() {
  for (const std::filesystem::path* folder : {&upload_folder, &t_folder, &q_folder, &w_folder, &d_folder, &dd_folder}) {
    std::error_code error;
    std::filesystem::create_directory(*folder, error);
    if (error) throw std::filesystem::filesystem_error("create_directory", *folder, error);
  }
}

void Uploader::clean_orphaned_jobs() {
  for (const std::filesystem::directory_entry& job : job_folders_in(t_folder)) {
    // A builder holds the lock for as long as it writes the job; a job whose lock is free
    // was left by a program that ended while it built it.
    std::error_code held_elsewhere;
    const Sentinel job_lock(job.path(), held_elsewhere);
    if (!job_lock.holds_lock()) continue;
    std::error_code ignored;
    std::filesystem::remove_all(job.path(), ignored);
    logging::log_debug() << "Uploader cleaned orphaned dir '" << job.path().filename().string() << "'";
  }
}

std::filesystem::path Uploader::form_upload_name(const Book_owner& owner) {
  const Book_metadata metadata = owner.read_metadata();
  logging::log_debug() << "metadata in Uploader::form_upload_name";
  metadata.log_contents();
  return upload_name_of(metadata);
}

bool Uploader::is_queued(const std::filesystem::path& upload_name) {
  return std::filesystem::exists(q_folder / upload_name);
}

bool Uploader::is_uploaded(const std::filesystem::path& upload_name) {
  return std::filesystem::exists(d_folder / upload_name);
}

bool Uploader::job_waits(const std::filesystem::path& upload_name, const std::string& context,
                         const std::string& book_name) {
  if (is_queued(upload_name)) {
    logging::log_debug() << context << ": '" << book_name << "' already queued for upload";
    return true;
  }
  if (is_uploaded(upload_name)) {
    logging::log_debug() << context << ": '" << book_name << "' already uploaded";
    return true;
  }
  return false;
}

void Uploader::add(const Book& book) {
  const std::filesystem::path upload_name = form_upload_name(book.owner());
  if (!job_waits(upload_name, "Uploader::add", book.name())) enqueue(book, upload_name);
}

void Uploader::add_books_requiring_upload() {
  for (const std::string& name : user_files->get_book_names()) {
    try {
      Book_owner owner = user_files->open_book(name);
      if (!owner.needs_remote_copy()) {
        logging::log_debug() << "Uploader: '" << name << "' no upload needed";
        continue;
      }
      const std::filesystem::path upload_name = form_upload_name(owner);
      if (job_waits(upload_name, "Uploader", name)) continue;
      // The book only needs to be read, so it gets settings of its own that allow nothing;
      // declared before the book, they outlive it.
      const Backup_settings book_backup_settings;
      Temporary_settings temporary_settings;
      const Book book(std::move(owner), user_files, &book_backup_settings, &temporary_settings);
      enqueue(book, upload_name);
    } catch (const Sentinel::lock_failed&) {
      // Open in another running copy, or the index is busy: that copy queues it when it
      // closes it, or a later start does.
      logging::log_warning() << "add_books_requiring_upload: '" << name << "' is in use";
    } catch (const std::exception& error) {
      logging::log_warning() << "add_books_requiring_upload, book '" << name << "': " << error.what();
      add_user_message("Regnskabet '" + name + "' kan ikke fjernsikkerhedskopieres:\n" +
                       platform::failure_text(error));
    }
  }
}

void Uploader::enqueue(const Book& book, const std::filesystem::path& upload_name) {
  const std::filesystem::path job = t_folder / upload_name;
  // Held until the job is in "q", so that clean_orphaned_jobs in another running copy leaves
  // it alone and no other copy builds the same job at the same time.
  const Sentinel job_lock(job, 1);
  std::filesystem::create_directory(job);

  Book_metadata metadata = book.metadata();
  metadata.set("bruger", user_identity);
  metadata.set("filnavn", backup_file_name(book.name(), backup_settings));
  write_job_metadata(job, metadata);
  backup_book(book.owner(), job_backup_path(job), nullptr, false, {});

  try {
    // The worker never looks into "t": this one step makes the complete job visible to it.
    // It never replaces a job of the same name that is already queued.
    platform::move_without_replacing(job, q_folder / upload_name);
    logging::log_debug() << "Uploader queued '" << book.name() << "', id " << metadata.id() << ", gen "
                         << metadata.generation();
  } catch (const std::exception& error) {
    logging::log_error() << "Uploader failed to enqueue '" << job.string() << "': " << error.what();
    std::filesystem::remove_all(job);
    return;
  }
  metadata.log_contents();
  wake_worker();
}

void Uploader::discard(const std::filesystem::path& entry, const std::string& reason) {
  discard_unusable_entry(entry, reason, [this](const std::string& text) { add_user_message(text); });
}

std::filesystem::path Uploader::unfinished_job() {
  std::vector<std::filesystem::directory_entry> entries;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(w_folder))
    entries.push_back(entry);
  // A left-over entry that is no job, or whose "m" cannot be read, would fail every
  // transfer and so hold back every job behind it for good.
  for (const std::filesystem::directory_entry& entry : entries) {
    if (!is_job_folder(entry)) {
      discard(entry.path(), "ikke en mappe");
      continue;
    }
    try {
      read_job_metadata(entry.path());
    } catch (const std::exception& error) {
      discard(entry.path(), error.what());
      continue;
    }
    logging::log_warning() << "Unfinished upload job found";
    return entry.path();
  }
  return {};
}

std::filesystem::path Uploader::get_queue_job() {
  // Ordered by name: the jobs of one book by generation, oldest first.
  std::set<std::filesystem::directory_entry> queued;
  for (const std::filesystem::directory_entry& entry : job_folders_in(q_folder)) {
    logging::log_debug() << "get_queue_job insert " << entry.path().string();
    queued.insert(entry);
  }
  // Every queued job is looked at, so that all outdated and unusable ones go in one pass.
  std::filesystem::path next;
  for (const std::filesystem::directory_entry& entry : queued) {
    Book_metadata metadata;
    try {
      metadata = read_job_metadata(entry.path());
    } catch (const std::exception& error) {
      discard(entry.path(), error.what());
      continue;
    }
    const auto stamped = stamped_generations.find(metadata.id());
    if (stamped != stamped_generations.end() && stamped->second >= metadata.generation()) {
      logging::log_debug() << "Skipping queued backup for " << metadata.book_name() << ", generation "
                           << metadata.generation() << ", last upload ge was " << stamped->second;
      metadata.log_contents();
      std::filesystem::remove_all(entry.path());
      continue;
    }
    if (next.empty()) next = entry.path();
  }
  return next;
}

}  // namespace valnor
