#pragma once
// The running program's private scratch folder, cleared of what earlier runs left behind, and
// the new folders made in it.

#include "core/sentinel.h"

#include <filesystem>
#include <string>

namespace valnor {

// Made once by main for the whole run. Inside the user's own base folder "talvero-<uid>" in the
// system's temporary folder it removes every "<prefix><n>" that no running copy holds locked,
// then makes and locks the first free "<prefix><n>", n = 0, 1, 2 ...; the lock keeps the other
// copies away from it. At the end the folder goes, and then its lock.
class Temp_directory {
public:
  // Throws std::filesystem::filesystem_error when the system's temporary folder cannot be used,
  // and std::runtime_error when the base folder is not safely ours or no folder can be made.
  explicit Temp_directory(const std::string& prefix);
  ~Temp_directory();
  Temp_directory(const Temp_directory&) = delete;
  Temp_directory& operator=(const Temp_directory&) = delete;

  // The folder of this run; empty until one has been made. Read by the code that makes scratch
  // folders, the self-check and the data-folder helpers.
  static inline std::filesystem::path dir;

private:
  std::filesystem::path path_;
  Sentinel lock_;
};

// A new folder with a random name inside the program's temporary folder, which must have
// been made (Temp_directory) before. Throws platform::File_system_error when the folder cannot
// be made.
std::filesystem::path make_subdir();

}  // namespace valnor
