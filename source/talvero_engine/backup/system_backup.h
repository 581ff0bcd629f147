#pragma once
// The whole data folder as one backup archive.

#include "talvero_engine/data_folder/talvero_user_files.h"

#include <atomic>
#include <filesystem>
#include <functional>

namespace valnor {

// The index and every book of the data folder, each stamped, under the lock of the whole data
// folder; done and the stop flag as for backup_book. Throws "Regnskabet \"<name>\"\nkunne ikke
// låses - regnskabet er i brug" before anything is written, and "Fejl under
// sikkerhedskopiering af regnskabet \"<name>\":\n<reason>" for a book that fails.
void backup_system(Talvero_user_files& user_files, const std::filesystem::path& archive_file,
                   const std::atomic<bool>* stop_flag, const std::function<void()>& done);

}  // namespace valnor
