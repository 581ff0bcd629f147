#pragma once
// Stands in for the desktop's viewer while a test lives: every file the program asks to open
// is recorded instead, with the program's way of hearing that the viewer did not show it.

#include "core/os_open_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace valnor::testing {

class Recorded_opener {
public:
  struct Opened {
    std::filesystem::path path;
    // The bytes at the moment it was opened, as the viewer would read them.
    std::string bytes;
    // Given by the test when the viewer is to end without showing the file, as the desktop's
    // opener tells it from a thread of its own; may be empty.
    Not_shown not_shown;
  };

  Recorded_opener() {
    previous_ = replace_os_open_file([this](const std::filesystem::path& path, const Not_shown& not_shown) {
      opened_.push_back({path, read_file(path), not_shown});
      return true;
    });
  }
  ~Recorded_opener() { replace_os_open_file(previous_); }
  Recorded_opener(const Recorded_opener&) = delete;
  Recorded_opener& operator=(const Recorded_opener&) = delete;

  const std::vector<Opened>& opened() const { return opened_; }

private:
  Os_open_file_function previous_;
  std::vector<Opened> opened_;
};

}  // namespace valnor::testing
