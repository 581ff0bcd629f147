#pragma once
// The books of the data folder that need a backup, each into an archive of its own.

#include "talvero_engine/data_folder/book_owner.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace valnor {

// A stamped archive in the target folder for each book of the data folder, in Danish order,
// that is named in always_backed_up or changed since its last backup; a book in use is logged
// and skipped. The name function names each archive; a name already taken gets " (2)",
// " (3)" ... before its extension, so no backup is ever overwritten. The names of the books
// backed up go to backed_up when given. done and the stop flag as for backup_book. Throws
// "\"<folder>\" kan ikke anvendes til automatisk sikkerhedskopiering" before any book is
// touched, and "Regnskabet \"<name>\"\nkunne ikke sikkerhedskopieres: <reason>" for a book that
// fails; the books before it stay backed up.
void backup_changed_books(Talvero_user_files& user_files, const std::filesystem::path& target_directory,
                          const std::set<std::string>& always_backed_up,
                          const std::function<std::filesystem::path(const Book_owner&)>& archive_name,
                          const std::atomic<bool>* stop_flag, const std::function<void()>& done,
                          std::vector<std::string>* backed_up);

}  // namespace valnor
