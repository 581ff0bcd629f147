/*
 * Tests purge_upload_data, which goes through the books in the data folder, removes the
 * remote-copy stamps from each book's master data, and rewrites that data with its checksum. It
 * raises the book's generation by one, so the book needs a remote copy again. A book held open
 * elsewhere is skipped and left byte for byte. A data folder without books is left unchanged.
 */
#include "talvero_engine/data_folder/talvero_user_files.h"

#include "talvero_engine/book_test_support.h"

#include <gtest/gtest.h>

namespace valnor::testing {
namespace {

// Gives the stored book the stamps of a remote copy of its present generation.
void stamp_as_uploaded(const std::filesystem::path& folder) {
  // Copying the book's own generation into the remote-copy generation makes needs_remote_copy
  // false, as the ASSERT below checks.
  set_stored_metadata(folder, "Fjernkopieret", "2024-05-01T10:00:00");
  set_stored_metadata(folder, "fjernkopi generation", stored_metadata(folder, "generation"));
}

TEST(talvero_user_files_purge_test, every_book_loses_its_stamps_and_needs_a_copy_again) {
  Book_environment environment;
  environment.new_book("A");
  environment.new_book("B");
  for (const int number : {1, 2}) stamp_as_uploaded(environment.folder(number));
  const std::string generation_before = stored_metadata(environment.folder(1), "generation");
  ASSERT_FALSE(environment.user_files.open_book("A").needs_remote_copy());

  environment.user_files.purge_upload_data();

  for (const int number : {1, 2}) {
    SCOPED_TRACE(number);
    // Read through its checksum, so the file was rewritten as the program writes it.
    const Book_metadata metadata = read_book_metadata(environment.folder(number) / "stamdata.csv");
    EXPECT_EQ(metadata.entries().count("Fjernkopieret"), 0u);
    EXPECT_EQ(metadata.entries().count("fjernkopi generation"), 0u);
  }
  // The new generation is the old one, parsed and raised by one, written in the stored format.
  EXPECT_EQ(stored_metadata(environment.folder(1), "generation"), format_generation(std::stoi(generation_before) + 1));
  EXPECT_TRUE(environment.user_files.open_book("A").needs_remote_copy());
  EXPECT_TRUE(environment.user_files.open_book("B").needs_remote_copy());
}

TEST(talvero_user_files_purge_test, a_book_in_use_keeps_its_stamps_and_the_others_are_purged) {
  Book_environment environment;
  environment.new_book("A");
  environment.new_book("B");
  for (const int number : {1, 2}) stamp_as_uploaded(environment.folder(number));
  const std::string stored_before = read_file(environment.folder(1) / "stamdata.csv");
  {
    // The open Book holds A's lock. The purge skips A without throwing and still purges B.
    const Book open_elsewhere = environment.open("A");
    environment.user_files.purge_upload_data();
  }
  EXPECT_EQ(read_file(environment.folder(1) / "stamdata.csv"), stored_before);
  EXPECT_TRUE(environment.user_files.open_book("B").needs_remote_copy());
}

TEST(talvero_user_files_purge_test, a_data_folder_without_books_is_left_as_it_is) {
  Book_environment environment;
  // folder_contents maps every file to its bytes, so any file added, changed or removed shows up
  // in the comparison.
  const auto before = folder_contents(environment.data.path());
  environment.user_files.purge_upload_data();
  EXPECT_EQ(folder_contents(environment.data.path()), before);
}

}  // namespace
}  // namespace valnor::testing
