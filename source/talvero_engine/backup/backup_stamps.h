#pragma once
// The time stamp of a backup in the master data of the books it holds.

#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/backup/tar_archive.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {

// The time a backup stamps its books with: the present second, once it is a later one than
// each given last change ("Senest opdateret") of the books, which the caller holds locked.
// The stamps hold whole seconds; had a book changed in the second of its backup's stamp, that
// change could not be told from one after the backup, so a change in the present second is
// waited for into the next (Book_owner::changed_since_last_backup counts a change in the
// second of the stamp). Texts that are no time are passed over.
std::string backup_time_after(const std::vector<std::string>& last_updates);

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

  // Once the archive is committed: marks every book in one durable change of the folder that
  // holds them all (the book's own folder, or the data folder for several), whose record has
  // the given name, so that all are marked or none. Once the change stands the marks do, also
  // when it could not yet be put wholly in place. When it does not stand, the writing error is
  // thrown, saying that the archive, which is whole, stays.
  void write_to_books(const std::filesystem::path& folder, std::string_view record_name,
                      const std::filesystem::path& archive_file) const;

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
