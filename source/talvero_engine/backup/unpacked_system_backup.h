#pragma once
// A system backup unpacked and opened as a data folder, so that its books can be listed and
// found by name.

#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/backup/unpacked_archive.h"

#include <filesystem>

namespace valnor {

class Unpacked_system_backup {
public:
  // Throws the archive reader's errors and those of opening the unpacked folder as a data
  // folder (a damaged index, one written by a newer version); no folder is left behind. An
  // archive without an index (a book backup) gives a data folder without books.
  explicit Unpacked_system_backup(const std::filesystem::path& archive_file);

  const Unpacked_archive& unpacked() const { return unpacked_; }
  const Talvero_user_files& user_files() const { return user_files_; }

private:
  // In this order: the data folder object goes before the folder it reads.
  Unpacked_archive unpacked_;
  Talvero_user_files user_files_;
};

}  // namespace valnor
