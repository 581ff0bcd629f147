#pragma once
// Which kind of voucher file a file is, judged by its first bytes and never by its name.

#include <filesystem>
#include <string>

namespace valnor {

struct File_type {
  int code = 0;           // 0 none, 1 pdf, 2 jpg, 3 tiff, 4 png, 5 webp
  std::string extension;  // lower case, without the dot; empty for none

  friend bool operator==(const File_type&, const File_type&) = default;
};

// Reads at most one window of 2048 bytes from the start of the file. A file that cannot be
// opened or read throws its std::runtime_error in Danish.
File_type detect_file_type(const std::filesystem::path& path);

}  // namespace valnor
