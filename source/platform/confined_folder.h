#pragma once
// Creating files and folders by relative names inside one folder, without ever passing
// through, following or creating a symbolic link, so that nothing outside it can be reached.

#include <filesystem>
#include <span>
#include <string>

#include "platform/plain_output_file.h"

namespace valnor::platform {

class Confined_folder {
public:
  // Throws std::system_error when the folder cannot be opened.
  explicit Confined_folder(const std::filesystem::path& root);
  ~Confined_folder();
  Confined_folder(const Confined_folder&) = delete;
  Confined_folder& operator=(const Confined_folder&) = delete;

  // Each component is one plain name: not empty, no "/", not "." or "..", else EINVAL. The
  // folders on the way must exist as real folders; a symbolic link on the way or in the last
  // place gives ELOOP or ENOTDIR. Failures throw std::system_error.

  // Makes the folder; a folder already there is fine.
  void make_folder(std::span<const std::string> components) const;

  // Creates the file, or empties one that is there, for writing.
  Plain_output_file create_file(std::span<const std::string> components) const;

private:
  int descriptor_ = -1;
};

}  // namespace valnor::platform
