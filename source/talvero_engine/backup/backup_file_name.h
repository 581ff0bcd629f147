#pragma once
// The file names of backup archives: a book's, as proposed to the user and as written by the
// automatic backup, and the whole data folder's.

#include "talvero_engine/book/backup_settings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace valnor {

// The book's name made safe for a file name and cut to 100 bytes of whole characters. Names
// that differ only in characters a file name cannot hold give the same text.
std::string book_name_for_file_name(std::string_view book_name);

// The local time, " - ", the book's name for a file name and the book backup extension:
// "20250314T093015 - Butik 2024.talbak".
std::filesystem::path book_backup_file_name(std::string_view book_name, const Backup_settings& settings);

// The local time, " - system" and the system backup extension: "20250314T093015 -
// system.talsysbak".
std::filesystem::path system_backup_file_name(const Backup_settings& settings);

}  // namespace valnor
