#pragma once
// A folder of the program's temporary folder whose files serve one piece of work, removed
// with everything in it when the work is done.

#include <filesystem>
#include <utility>

namespace valnor {

class Working_folder {
public:
  // Takes over a folder just made.
  explicit Working_folder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // What cannot be removed stays, and is logged: the program's temporary folder goes at exit.
  ~Working_folder();
  Working_folder(const Working_folder&) = delete;
  Working_folder& operator=(const Working_folder&) = delete;

  const std::filesystem::path& path() const { return folder_; }

private:
  std::filesystem::path folder_;
};

}  // namespace valnor
