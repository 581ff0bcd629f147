#pragma once
// A backup archive unpacked into a folder of its own, which disappears with the object.

#include <filesystem>

namespace valnor {

// An archive is never read in place: a restore works on this copy. For a book backup the
// folder is the book folder itself; for a system backup it is a data folder.
class Unpacked_archive {
public:
  // Unpacks into the new folder "unpack<n>" of the program's temporary folder, which must have
  // been made (Temp_directory) before. Throws the archive reader's errors ("Filen \"<archive>\"
  // kan ikke læses", "Fejl under behandling af filen \"<archive>\": <reason>"), and the
  // folder is removed again before the error leaves.
  explicit Unpacked_archive(const std::filesystem::path& archive_file);
  // Removes the folder and everything in it; what cannot be removed stays, unreported.
  ~Unpacked_archive();
  Unpacked_archive(const Unpacked_archive&) = delete;
  Unpacked_archive& operator=(const Unpacked_archive&) = delete;

  // Absolute.
  const std::filesystem::path& folder() const { return folder_; }

private:
  std::filesystem::path folder_;
};

}  // namespace valnor
