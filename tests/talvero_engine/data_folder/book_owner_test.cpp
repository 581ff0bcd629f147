/*
 * Tests Book_owner, the handle that Talvero_user_files returns for a created or opened book. When
 * an owner of a created book that was never installed ends, it removes that book. A moved-from
 * owner or a default owner removes nothing. Assigning to an owner first gives up the book it held.
 * Further tests read the master data through the owner to decide whether a backup or a remote copy
 * is needed, and refuse master data that no longer matches its checksum. The last test shows that
 * opening a book clears what interrupted writes left in its folder.
 */
#include "talvero_engine/data_folder/book_owner.h"

#include "core/simple_date.h"
#include "support/expect_error.h"
#include "talvero_engine/records/book_metadata.h"
#include "support/temporary_folder.h"
#include "talvero_engine/data_folder_test_support.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::create_books;
using testing::expect_error;
using testing::heading_row;
using testing::lock_failed_text;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

TEST(book_owner_test, an_owner_removes_a_book_it_did_not_keep_and_nothing_else) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  {
    // No install_book follows, so when this owner ends the book's folder goes, along with the file
    // written into it. The index is left with only its heading row.
    Book_owner unfinished = files.create_book("Halv");
    write_file(unfinished.get_folder() / "kontoplan.csv", "");
  }
  EXPECT_FALSE(std::filesystem::exists(data / "1"));
  EXPECT_EQ(read_file(data / "index.csv"), heading_row);

  // A is installed, so it outlives the removals that follow.
  create_books(files, {"A"});
  {
    Book_owner source = files.create_book("B");
    Book_owner moved(std::move(source));
    // The move empties the source, whose name now reads "". Its end must not remove B, which
    // install_book keeps.
    EXPECT_EQ(source.get_name(), "");
    files.install_book(moved);
  }  // the moved-from owner removes nothing
  EXPECT_TRUE(files.book_exists("B"));

  {
    Book_owner owner = files.create_book("C");
    // The assignment ends the hold on the uninstalled C, which removes it. The owner then holds
    // A's lock, so a second open of A fails on A's folder.
    owner = files.open_book("A");  // the unfinished C goes, A is held
    EXPECT_FALSE(files.book_exists("C"));
    EXPECT_EQ(owner.get_name(), "A");
    expect_error<Sentinel::lock_failed>([&] { files.open_book("A"); }, lock_failed_text(data / "1"));
  }
  { Book_owner empty; }
  EXPECT_EQ(files.get_book_names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(std::filesystem::exists(data / "1"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), {}), 4);  // index, checksum, 1, 2
}

// The master data of a book folder with the two time stamps as given.
void write_stamps(const Book_owner& owner, const std::string& last_update, const std::string& last_backup) {
  Book_metadata metadata("A", Simple_date(2024, 1, 1), Simple_date(2024, 12, 31), "1.0.0.0 t1", false, false, false,
                         Invoice_number());
  metadata.set("Senest opdateret", last_update);
  metadata.set("Senest sikkerhedskopieret", last_backup);
  write_book_metadata(owner.metadata_file_path(), false, metadata);
}

TEST(book_owner_test, a_book_needs_a_backup_when_it_never_had_one_or_changed_after_it) {
  struct Case {
    const char* last_update;
    const char* last_backup;
    bool changed;
  };
  // The rows trace the rule. A book needs a backup when it was never backed up, or when its last
  // update falls in or after the second of the backup. Equal stamps (10:00:00 against 10:00:00)
  // give true, and a backup at 10:00:01 gives false. An empty update stamp together with a backup
  // stamp gives false.
  const Case cases[] = {
      {"2024-05-01T10:00:00", "", true},                      // never backed up
      {"2024-05-01T10:00:00", "2024-05-01T09:59:59", true},   // changed a second later
      {"2024-05-01T10:00:00", "2024-05-01T10:00:00", true},   // changed in the second of the backup
      {"2024-05-01T10:00:00", "2024-05-01T10:00:01", false},  // backed up as it is
      {"2024-05-01T10:00:00", "2024-06-01T08:00:00", false},  // backed up later
      {"", "2024-06-01T08:00:00", false},                     // never changed since
  };
  Temporary_folder data;
  Talvero_user_files files(data.path());
  Book_owner owner = files.create_book("A");
  files.install_book(owner);
  // One owner and one folder serve every case. Each write_stamps replaces the whole master data,
  // so no case sees the stamps of the case before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.last_update) + " / " + c.last_backup);
    write_stamps(owner, c.last_update, c.last_backup);
    EXPECT_EQ(owner.changed_since_last_backup(), c.changed);
  }
  // A backup stamp that is not a date makes the comparison throw Simple_date::bad_date instead of
  // giving an answer.
  write_stamps(owner, "2024-05-01T10:00:00", "i går");
  expect_error<Simple_date::bad_date>([&] { owner.changed_since_last_backup(); }, "Datoen er ikke valid");
}

TEST(book_owner_test, a_book_needs_a_remote_copy_until_its_present_generation_was_copied) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  Book_owner owner = files.create_book("A");
  files.install_book(owner);
  // This metadata carries no remote-copy generation, so the book needs a copy.
  Book_metadata metadata("A", Simple_date(2024, 1, 1), Simple_date(2024, 12, 31), "1.0.0.0 t1", false, false, false,
                         Invoice_number());
  write_book_metadata(owner.metadata_file_path(), false, metadata);
  EXPECT_TRUE(owner.needs_remote_copy());
  // A remote-copy generation of 1 matches the book as written here, so no copy is needed. The
  // value is stored zero-padded to ten digits, as the next check shows.
  metadata.set_remote_copy_generation(1);
  write_book_metadata(owner.metadata_file_path(), false, metadata);
  EXPECT_FALSE(owner.needs_remote_copy());
  EXPECT_EQ(owner.read_metadata().get_remote_copy_generation(), "0000000001");
  // The same metadata written with the flag true instead of false makes the book need a copy
  // again.
  write_book_metadata(owner.metadata_file_path(), true, metadata);
  EXPECT_TRUE(owner.needs_remote_copy());
}

TEST(book_owner_test, master_data_changed_behind_their_checksum_are_refused) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  Book_owner owner = files.create_book("A");
  files.install_book(owner);
  write_stamps(owner, "", "");
  // The extra newline goes in after the checksum was written, so the file no longer matches it.
  // Any read of the master data, here through needs_remote_copy, throws.
  write_file(owner.metadata_file_path(), read_file(owner.metadata_file_path()) + "\n");
  EXPECT_THROW(owner.needs_remote_copy(), std::runtime_error);
}

// Taking a book's lock finishes what a cut-off change of its folder left standing, and removes
// the temporary files of writes and changes that never stood, in the voucher folders too.
TEST(book_owner_test, taking_a_book_removes_what_cut_off_writes_left_in_its_folder) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  create_books(files, {"A"});
  const std::filesystem::path folder = data / "1";
  for (const char* voucher_folder : {"bilag", "kladdebilag"})
    std::filesystem::create_directories(folder / voucher_folder);
  write_file(folder / "kontoplan.csv", "ny kontoplan");
  write_file(folder / ".kontoplan.csv.99-1.tmp", "ny kontoplan");
  // The change record names a rename of the temporary chart onto kontoplan.csv and a deletion of
  // kladdebilag/fil.pdf. After the open, the deletion has been done and the record is gone.
  write_file(folder / ".regnskabsændring",
             "talvero-ændring\t1\nR\t.kontoplan.csv.99-1.tmp\tkontoplan.csv\nD\tkladdebilag/fil.pdf\nslut\t2\n");
  write_file(folder / "kladdebilag" / "fil.pdf", "flyttet");
  // These two are temporary files of writes that never took place, one in each voucher folder.
  // Both have the leading dot and the .tmp ending that the open removes.
  write_file(folder / "bilag" / ".bilag 0001-1 fil.pdf.99-2.tmp", "aldrig listet");
  write_file(folder / "kladdebilag" / ".kladdebilag.csv.99-3.tmp", "aldrig gemt");

  // Taking the lock does all of the clean-up; nothing else is called.
  const Book_owner owner = files.open_book("A");

  EXPECT_EQ(read_file(folder / "kontoplan.csv"), "ny kontoplan");
  for (const char* gone : {".kontoplan.csv.99-1.tmp", ".regnskabsændring", "kladdebilag/fil.pdf",
                           "bilag/.bilag 0001-1 fil.pdf.99-2.tmp", "kladdebilag/.kladdebilag.csv.99-3.tmp"})
    EXPECT_FALSE(std::filesystem::exists(folder / gone)) << gone;
}

}  // namespace
}  // namespace valnor
