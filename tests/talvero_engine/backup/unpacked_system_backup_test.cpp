/*
 * Tests how Unpacked_system_backup unpacks a backup archive into a numbered folder inside the
 * program's temporary folder and reads that copy as a data folder of user files. For a system
 * backup, the book names and book folders come from the unpacked copy. A book backup gives a data
 * folder whose index has only its heading, so it lists no books. Destroying the object removes its
 * folder. An archive whose index fails its checksum or version check is refused, and no folder is
 * left behind.
 */
#include "talvero_engine/backup/unpacked_system_backup.h"

#include "support/expect_error.h"
#include "support/fingerprinted_file.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/data_folder_test_support.h"
#include "talvero_engine/restore_test_support.h"
#include "talvero_engine/backup/tar_archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using tar_fixtures::backup_header_text;
using testing::Book_environment;
using testing::expect_runtime_error;
using testing::read_file;
using testing::Program_temporary_folder;
using testing::Temporary_folder;
using testing::write_file;
using testing::write_system_backup;

TEST(unpacked_system_backup_test, lists_the_books_of_the_backup_and_finds_their_folders) {
  const Program_temporary_folder temp;
  Book_environment source;
  source.new_book("Cykler");
  source.new_book("Antik");
  const Temporary_folder outside;
  write_system_backup(source.user_files, outside / "system.talsysbak");

  // The object sits in an optional, built in place, so that reset() can destroy it before the
  // check that the temporary folder is empty again.
  std::optional<Unpacked_system_backup> unpacked(std::in_place, outside / "system.talsysbak");
  const fs::path folder = unpacked->unpacked().folder();
  // The first unpack in a fresh program temporary folder goes to "unpack1".
  EXPECT_EQ(folder, temp.path() / "unpack1");
  // The names come back sorted, so "Antik" comes before "Cykler" even though it was created
  // second.
  EXPECT_EQ(unpacked->user_files().get_book_names(), (std::vector<std::string>{"Antik", "Cykler"}));
  // "Antik" was created second, and its book folder keeps the name "2" inside the unpacked copy.
  EXPECT_EQ(unpacked->user_files().get_book_folder("Antik"), folder / "2");
  EXPECT_EQ(read_file(folder / "2" / "stamdata.csv"), read_file(source.folder(2) / "stamdata.csv"));

  unpacked.reset();
  // Destroying the object removes everything it unpacked.
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(unpacked_system_backup_test, a_book_backup_gives_a_data_folder_without_books) {
  const Program_temporary_folder temp;
  Book_environment source;
  source.new_book("Cykler");
  const Temporary_folder outside;
  // A single book folder archived with the backup header is read back as a data folder with no
  // books.
  tar::archive_folder(source.folder(), outside / "cykler.talbak", nullptr, backup_header_text);

  const Unpacked_system_backup unpacked(outside / "cykler.talbak");
  EXPECT_TRUE(unpacked.user_files().get_book_names().empty());
  // The unpacked index.csv holds only the heading row, which is why no book names are listed.
  EXPECT_EQ(read_file(unpacked.unpacked().folder() / "index.csv"), testing::heading_row);
}

// The index of a backup is read as that of any data folder; one it refuses leaves no
// unpacked copy behind.
TEST(unpacked_system_backup_test, refuses_a_backup_whose_index_cannot_be_read_and_leaves_nothing) {
  const Program_temporary_folder temp;
  // The error texts name the index where the refused archive would have been unpacked: the first
  // unpack folder.
  const fs::path index = temp.path() / "unpack1" / "index.csv";
  struct Case {
    const char* what;
    std::function<void(const fs::path& data)> damage;
    std::string error;
  };
  const Case cases[] = {
      // Changed after its checksum was written.
      {"index changed",
       [](const fs::path& data) {
         testing::write_fingerprinted_file(data / "index.csv", testing::heading_row);
         // The file is overwritten after its checksum was written, so the checksum file no longer
         // matches it.
         write_file(data / "index.csv", testing::heading_row + "1;X\n");
       },
       "Konsistenscheck fejlede for filen \"" + index.string() + "\""},
      // Written by a newer program.
      {"newer index",
       [](const fs::path& data) {
         // The fingerprint is valid, so the refusal comes only from the newer version in the
         // index.
         testing::write_fingerprinted_file(data / "index.csv", "\"Talvero\";\"2\";\"9.0.0.0\"\n");
       },
       "Fejl under læsning af indexfil \"" + index.string() +
           "\":\nDatafilerne til Talvero er oprettet af en nyere version (9.0.0.0) af Talvero.\nFilerne kan ikke "
           "læses af indeværende version - benyt venligst den nye version af Talvero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Temporary_folder data;
    c.damage(data.path());
    const Temporary_folder outside;
    {
      // The archive holds just the index and its checksum file, with member names taken relative
      // to the data folder.
      tar::archive archive(outside / "system.talsysbak", data.path(), nullptr, backup_header_text);
      archive.add_file(data / "index.csv", nullptr);
      archive.add_file(data / "index.csv.checksum", nullptr);
      // The archive is committed and closed at the end of this block, before the constructor reads
      // it.
      archive.commit();
    }
    expect_runtime_error([&] { Unpacked_system_backup unpacked(outside / "system.talsysbak"); }, c.error);
    // A failed unpack must also remove the folder it began.
    EXPECT_TRUE(fs::is_empty(temp.path()));
  }
}

}  // namespace
}  // namespace valnor
