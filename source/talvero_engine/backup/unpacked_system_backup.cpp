/*
 * Unpacks the archive, then opens the unpacked folder as a data folder.
 */
#include "talvero_engine/backup/unpacked_system_backup.h"

namespace valnor {

// If opening the data folder throws, the already built unpacked_ is destroyed, which removes the
// folder.
Unpacked_system_backup::Unpacked_system_backup(const std::filesystem::path& archive_file)
    : unpacked_(archive_file), user_files_(unpacked_.folder()) {}

}  // namespace valnor
