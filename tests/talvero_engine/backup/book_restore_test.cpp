/*
 * Tests restore_book when the data folder already holds a book of the same name. The fixture makes
 * "Butik", with a voucher, and "Anden" in the current data folder, and a separate "Butik" to back
 * up; restore() packs that book into a .talbak file outside, unpacks it and restores it into the
 * current data folder. The tests check that the restored book gets a new folder number and takes
 * over the name, and that a damaged backup or an open book leaves the data folder tree exactly as
 * it was.
 */
#include "talvero_engine/backup/book_restore.h"

#include "core/sentinel.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/data_folder_test_support.h"
#include "talvero_engine/restore_test_support.h"
#include "talvero_engine/backup/unpacked_archive.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using tar_fixtures::backup_header_text;
using tar_fixtures::tree_of;
using testing::Book_environment;
using testing::expect_error;
using testing::expect_runtime_error;
using testing::folder_contents;
using testing::Program_temporary_folder;
using testing::Temporary_folder;
using testing::write_file;

// The user's data folder holds "Butik" (folder 1, with a voucher file) and "Anden"; a backup
// of another book named "Butik" is unpacked.
class book_restore_test : public ::testing::Test {
protected:
  // The order of creation gives "Butik" folder 1 and "Anden" folder 2, which the index check below
  // relies on.
  book_restore_test() {
    testing::new_book_with_voucher(current, "Butik");
    current.new_book("Anden");
    backed_up.new_book("Butik");
  }

  // Each call archives backed_up anew, so any change made to its files before the call is what
  // gets restored.
  Book restore() {
    tar::archive_folder(backed_up.folder(), outside / "butik.talbak", nullptr, backup_header_text);
    const Unpacked_archive unpacked(outside / "butik.talbak");
    return restore_book(&current.user_files, &current.backup_settings, &current.temporary_settings,
                        unpacked.folder());
  }

  Program_temporary_folder temp;
  Temporary_folder outside;
  Book_environment current;
  Book_environment backed_up;
};

TEST_F(book_restore_test, replaces_the_book_of_the_same_name_once_the_restored_one_stands) {
  {
    const Book restored = restore();
    EXPECT_EQ(restored.name(), "Butik");
    // Folder 3 is the next free number after the two existing books.
    EXPECT_EQ(restored.folder(), current.folder(3));
  }
  EXPECT_EQ(current.user_files.read_index_file(), (std::vector<Book_index_entry>{{2, "Anden"}, {3, "Butik"}}));
  EXPECT_FALSE(fs::exists(current.folder(1)));
  // The old "Butik" had a daybook voucher; an empty list shows that the restored data replaced it.
  EXPECT_TRUE(current.open("Butik").daybook_vouchers().voucher_list().empty());
  EXPECT_EQ(folder_contents(current.folder(3)).at("kontoplan.csv"),
            folder_contents(backed_up.folder()).at("kontoplan.csv"));
}

// The existing book is deleted last, so neither a damaged backup nor a book in use costs it.
TEST_F(book_restore_test, a_failed_restore_leaves_the_existing_book_exactly_as_it_was) {
  const std::map<std::string, std::string> before = tree_of(current.data.path());
  // Overwriting the chart of accounts without its checksum makes the restored copy fail its
  // consistency check.
  write_file(backed_up.folder() / "kontoplan.csv", "1000;\"Kasse\"\n");
  const std::string chart = (current.folder(3) / "kontoplan.csv").string();
  // The error names the file in folder 3, where the restore was building the book, yet the tree is
  // unchanged afterwards, so that folder is removed again.
  expect_runtime_error([&] { restore(); }, "Fejl ved læsning af fil med kontoplan, \"" + chart +
                                               "\":\nKonsistenscheck fejlede for filen \"" + chart + "\"");
  EXPECT_EQ(tree_of(current.data.path()), before);

  {
    const Book open = current.open("Butik");
    const std::map<std::string, std::string> while_open = tree_of(current.data.path());
    // With the existing "Butik" open, its folder 1 cannot be locked and the restore stops.
    expect_error<Sentinel::lock_failed>([&] { restore(); },
                                        testing::lock_failed_text(current.folder(1)));
    EXPECT_EQ(tree_of(current.data.path()), while_open);
  }
  // Once the open book is closed, the tree is back to its state before either attempt.
  EXPECT_EQ(tree_of(current.data.path()), before);
}

}  // namespace
}  // namespace valnor
