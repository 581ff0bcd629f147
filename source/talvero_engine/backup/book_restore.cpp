#include "talvero_engine/backup/book_restore.h"

#include "core/logging.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/data_folder/book_owner.h"

#include <string>

namespace valnor {

namespace {

// A name no book has, for the book being replaced while the restore runs.
std::string set_aside_name(const Talvero_user_files& user_files, const std::string& name) {
  std::string candidate = name + " (erstattes)";
  for (int number = 2; user_files.book_exists(candidate); ++number)
    candidate = name + " (erstattes " + std::to_string(number) + ")";
  return candidate;
}

}  // namespace

void Book::check_folder_loads(const std::filesystem::path& folder) {
  logging::log_debug() << "Book: check that folder " << folder.string() << " loads";
  Book book;
  book.folder_ = folder;
  book.files_ = folder;
  book.read_book_folder();
}

Book restore_book(Talvero_user_files* user_files, const Backup_settings* backup_settings,
                  Temporary_settings* temporary_settings, const std::filesystem::path& source_folder) {
  const std::string name = read_book_metadata(metadata_file_path(source_folder)).book_name();
  if (name.empty() || !user_files->book_exists(name))
    return Book(user_files, backup_settings, temporary_settings, source_folder);

  Book_owner existing = user_files->open_book(name);
  const std::string temporary_name = set_aside_name(*user_files, name);
  logging::log_debug() << "restore_book: \"" << name << "\" is kept as \"" << temporary_name
                       << "\" until the restore stands";
  user_files->rename_book(existing, temporary_name);
  existing.set_name(temporary_name);
  try {
    Book restored(user_files, backup_settings, temporary_settings, source_folder);
    // The owner's end removes the replaced book's folder and its index entry.
    existing.keep = 0;
    return restored;
  } catch (const std::exception& error) {
    logging::log_error() << "restore_book \"" << name << "\": " << error.what();
    try {
      user_files->rename_book(existing, name);
      existing.set_name(name);
    } catch (const std::exception& rename_error) {
      // The book itself is whole; only its name in the index is the temporary one.
      logging::log_error() << "restore_book: could not name \"" << temporary_name << "\" \"" << name
                           << "\" again: " << rename_error.what();
    }
    throw;
  }
}

}  // namespace valnor
