#pragma once
// The time stamp of a backup in the master data of the books it holds.

#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/backup/tar_archive.h"

#include <filesystem>
#include <string>
#include <vector>

namespace valnor {

// A backup marks each book it holds with its time ("Senest sikkerhedskopieret"), and the
// archive must hold the marked master data. The marked copies are written into a scratch
// folder and archived in place of the books' own files; the books themselves are marked only
// once the archive is committed. So a backup that fails or is cancelled leaves every book as
// it was, with nothing to roll back, and a book never claims a backup that does not exist.
//
// The scratch folder lies in the program's temporary folder (Temp_directory), which must have
// been made, and goes with the object.
class Backup_stamps {
public:
  explicit Backup_stamps(std::string time_stamp);
  ~Backup_stamps();
  Backup_stamps(const Backup_stamps&) = delete;
  Backup_stamps& operator=(const Backup_stamps&) = delete;

  // Writes the marked copy of the book's master data, read before by the caller, with its
  // checksum file into the scratch folder, and makes the archive take them in place of the
  // book's own. Throws the writing error of write_book_metadata.
  void add(const std::filesystem::path& book_folder, Book_metadata metadata, tar::archive& output);
  // The same for tar::archive_folder.
  void add(const std::filesystem::path& book_folder, Book_metadata metadata, tar::Stand_ins& stand_ins);

  // Writes the marked master data into each book, in the order they were added; the first
  // failure throws the writing error of write_book_metadata, and the books before it stay
  // marked.
  void write_to_books() const;

private:
  struct Stamped_book {
    std::filesystem::path book_folder;
    Book_metadata metadata;
  };

  std::string time_stamp_;
  std::filesystem::path scratch_folder_;
  std::vector<Stamped_book> books_;
};

}  // namespace valnor
