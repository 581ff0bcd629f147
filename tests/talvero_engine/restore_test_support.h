#pragma once
// Backups of whole data folders written with the archive writer, for the tests of restoring.

#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/backup/tar_archive.h"
#include "talvero_engine/tar_fixtures.h"
#include "talvero_engine/voucher_fixtures.h"

#include <filesystem>
#include <string>

namespace valnor::testing {

// A system backup as the data folder's backup writes it: the index and its checksum, then
// every book folder in index order. A folder the index names but that is not there is left
// out, as a damaged backup may lack it.
inline void write_system_backup(const Talvero_user_files& user_files, const std::filesystem::path& archive_file) {
  const std::filesystem::path data = user_files.get_user_file_dir();
  tar::archive archive(archive_file, data, nullptr, tar_fixtures::backup_header_text);
  archive.add_file(data / "index.csv", nullptr);
  archive.add_file(data / "index.csv.checksum", nullptr);
  for (const Book_index_entry& entry : user_files.read_index_file())
    if (const std::filesystem::path folder = user_files.get_book_folder(entry); std::filesystem::exists(folder))
      archive.add_folder(folder, nullptr);
  archive.commit();
}

// A book whose folder holds a daybook voucher file besides its lists.
inline void new_book_with_voucher(Book_environment& environment, const std::string& name) {
  Book book = environment.new_book(name);
  const Temporary_folder incoming;
  write_file(incoming / (name + " kvittering.pdf"), pdf_bytes);
  book.add_daybook_voucher(number("1"), incoming / (name + " kvittering.pdf"));
}

}  // namespace valnor::testing
