/*
 * Restores one book from an unpacked folder: the name in its master data decides whether the Book
 * restore constructor also gets the owner of an existing book of that name to replace.
 */
#include "talvero_engine/backup/book_restore.h"

#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/data_folder/book_owner.h"

#include <string>

namespace valnor {

Book restore_book(Talvero_user_files* user_files, const Backup_settings* backup_settings,
                  Temporary_settings* temporary_settings, const std::filesystem::path& source_folder) {
  const std::string name = read_book_metadata(metadata_file_path(source_folder)).book_name();
  // An empty name never matches a book here, so the constructor gets no existing owner.
  if (name.empty() || !user_files->book_exists(name))
    return Book(user_files, backup_settings, temporary_settings, source_folder);
  // Held until the restored book has taken its place, so nobody opens it meanwhile.
  const Book_owner existing = user_files->open_book(name);
  return Book(user_files, backup_settings, temporary_settings, source_folder, &existing);
}

}  // namespace valnor
