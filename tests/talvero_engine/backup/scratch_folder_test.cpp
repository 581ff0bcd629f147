/*
 * Tests that make_numbered_folder passes over each name already taken, by a folder, a file or even
 * a dangling symlink, and makes the first free numbered folder; a second call takes the next
 * number.
 */
#include "talvero_engine/backup/scratch_folder.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Temporary_folder;
using testing::write_file;

TEST(scratch_folder_test, a_numbered_folder_takes_the_first_name_nothing_uses) {
  Temporary_folder parent;
  std::filesystem::create_directory(parent / "unpack1");
  write_file(parent / "unpack2", "");
  std::filesystem::create_directory_symlink(parent / "gone", parent / "unpack3");  // dangling
  const std::filesystem::path made = make_numbered_folder(parent.path(), "unpack");
  EXPECT_EQ(made, parent / "unpack4");
  EXPECT_TRUE(std::filesystem::is_directory(made));
  EXPECT_EQ(make_numbered_folder(parent.path(), "unpack"), parent / "unpack5");
  // Creating a folder through the dangling link would have made "gone"; its absence shows
  // "unpack3" was skipped, not followed.
  EXPECT_FALSE(std::filesystem::exists(parent / "gone"));
}

}  // namespace
}  // namespace valnor
