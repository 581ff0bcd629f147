#pragma once
// One book's folder as a backup archive.

#include "talvero_engine/data_folder/book_owner.h"

#include <atomic>
#include <filesystem>
#include <functional>

namespace valnor {

// The backups (this one, backup_system and backup_changed_books) each call done, when set,
// once at the end, after success and failure alike, and a set stop flag ends them with
// user_cancel. A stamped book gets the backup's time as "Senest sikkerhedskopieret" in the
// archive and, once the archive is complete, in the book; a backup that fails leaves the
// books and an older archive of the same name as they were. Stamping works in the program's
// temporary folder (Temp_directory), which must exist.

// The book's folder as one archive. The caller holds the owner, and with it the book's lock,
// for the whole call. Throws the reading error of the master data and the archive's errors.
void backup_book(const Book_owner& owner, const std::filesystem::path& archive_file,
                 const std::atomic<bool>* stop_flag, bool stamp, const std::function<void()>& done);

}  // namespace valnor
