#pragma once
// The file name of a book's backup archive, as proposed to the user and as written by the
// automatic backup.

#include "talvero_engine/book/backup_settings.h"

#include <filesystem>
#include <string_view>

namespace valnor {

// The local time, " - ", the book's name made safe for a file name and cut to 100 bytes of
// whole characters, and the book backup extension: "20250314T093015 - Butik 2024.talbak".
// Names that differ only in characters a file name cannot hold give the same file name.
std::filesystem::path book_backup_file_name(std::string_view book_name, const Backup_settings& settings);

}  // namespace valnor
