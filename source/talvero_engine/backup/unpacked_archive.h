#pragma once
// A backup archive unpacked into a folder of its own, which disappears with the object.

#include <filesystem>

namespace valnor {

// Refuses a backup, unpacked into the folder, that holds the record of a change anywhere
// (Talvero_user_files::is_change_record_name): a record belongs to the folder it was written
// in, and one that came with a backup is never carried out. Throws std::runtime_error
// "Sikkerhedskopien \"<backup>\" kan ikke indlæses, da den indeholder \"<member>\", som
// aldrig hører til en sikkerhedskopi", or, for a folder that cannot be listed, "… da mappen
// \"<folder>\" ikke kan gennemgås" with the reason on a line of its own.
void refuse_change_records(const std::filesystem::path& folder, const std::filesystem::path& backup);

// An archive is never read in place: a restore works on this copy. For a book backup the
// folder is the book folder itself; for a system backup it is a data folder.
class Unpacked_archive {
public:
  // Unpacks into the new folder "unpack<n>" of the program's temporary folder, which must have
  // been made (Temp_directory) before, and refuses an archive holding the record of a change
  // (refuse_change_records). Throws the archive reader's errors ("Filen \"<archive>\"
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
