#pragma once
// The program's temporary folder for one test: a fresh folder that Temp_directory::dir points
// at, as main sets it for a run, and back at nothing when the test ends.

#include "core/temp_directory.h"
#include "support/temporary_folder.h"

#include <filesystem>

namespace valnor::testing {

class Program_temporary_folder {
public:
  Program_temporary_folder() { Temp_directory::dir = folder_.path(); }
  ~Program_temporary_folder() { Temp_directory::dir.clear(); }
  Program_temporary_folder(const Program_temporary_folder&) = delete;
  Program_temporary_folder& operator=(const Program_temporary_folder&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }
  bool is_empty() const { return std::filesystem::is_empty(folder_.path()); }

private:
  Temporary_folder folder_;
};

}  // namespace valnor::testing
