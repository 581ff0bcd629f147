/*
 * Checks that a Book_owner removes the book it created unless keep is set. A moved-from owner, an
 * empty owner, and an owner of an opened book remove nothing. Assigning to an owner gives up its
 * previous book, removing it if it was unfinished, and holds the new book's lock.
 */
#include "talvero_engine/book_owner.h"

#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/data_folder_test_support.h"
#include "talvero_engine/talvero_user_files.h"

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
    Book_owner unfinished = files.create_book("Halv");
    write_file(unfinished.get_folder() / "kontoplan.csv", "");
  }
  // The unfinished book's folder and its index row are gone, even though a file was written into
  // the folder.
  EXPECT_FALSE(std::filesystem::exists(data / "1"));
  EXPECT_EQ(read_file(data / "index.csv"), heading_row);

  create_books(files, {"A"});
  {
    Book_owner source = files.create_book("B");
    Book_owner moved(std::move(source));
    // Moving leaves the source with an empty name, so the source's end removes nothing.
    EXPECT_EQ(source.get_name(), "");
    // Setting keep on the moved-to owner keeps B when that owner ends.
    moved.keep = 1;
  }  // the moved-from owner removes nothing
  EXPECT_TRUE(files.book_exists("B"));

  {
    Book_owner owner = files.create_book("C");
    // Assigning the opened A removes the unkept C and holds A's lock, so a second open of A fails
    // on folder "1".
    owner = files.open_book("A");  // the unfinished C goes, A is held
    EXPECT_FALSE(files.book_exists("C"));
    EXPECT_EQ(owner.get_name(), "A");
    expect_error<Sentinel::lock_failed>([&] { files.open_book("A"); }, lock_failed_text(data / "1"));
  }
  { Book_owner empty; }
  EXPECT_EQ(files.get_book_names(), (std::vector<std::string>{"A", "B"}));
  // Folder "1" now belongs to A, reused after the unfinished book was removed.
  EXPECT_TRUE(std::filesystem::exists(data / "1"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), {}), 4);  // index, checksum, 1, 2
}

}  // namespace
}  // namespace valnor
