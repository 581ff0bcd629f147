/*
 * Tests that an All_books_lock holds the lock of every book and of the index for its whole life
 * and lists the index entries. If it is refused because a book is already held, it lets go of what
 * it had taken, so a later lock can succeed.
 */
#include "talvero_engine/data_folder/all_books_lock.h"

#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/data_folder_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::create_books;
using testing::expect_error;
using testing::lock_failed_text;
using testing::Temporary_folder;

TEST(all_books_lock_test, holds_every_book_and_the_index_until_it_ends) {
  Temporary_folder data;
  Talvero_user_files files(data.path());
  create_books(files, {"A", "B", "C"});
  {
    const All_books_lock all(&files);
    EXPECT_EQ(all.entries(), (std::vector<Book_index_entry>{{1, "A"}, {2, "B"}, {3, "C"}}));
    // Book 3 is "C". Its folder is held by the lock, so a new Sentinel on it throws lock_failed.
    expect_error<Sentinel::lock_failed>([&] { Sentinel book(data / "3", 1); }, lock_failed_text(data / "3"));
    expect_error<Sentinel::lock_failed>([&] { files.read_index(); }, lock_failed_text(data / "index.csv"));
  }
  {
    const Book_owner b = files.open_book("B");
    expect_error<std::runtime_error>([&] { All_books_lock all(&files); },
                                     "Regnskabet \"B\"\nkunne ikke låses - regnskabet er i brug");
    // What it had taken before the refusal is free again.
    EXPECT_NO_THROW(files.open_book("A"));
  }
  // B's owner ended with its block, so nothing is held any more and all three books can be taken
  // again.
  EXPECT_NO_THROW(All_books_lock{&files});
}

}  // namespace
}  // namespace valnor
