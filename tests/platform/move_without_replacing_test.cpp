/*
 * Tests move_without_replacing, which moves a file-system entry to a new path but throws
 * file_exists when anything already stands at the target. The cases cover a folder with content,
 * three kinds of existing target and a missing source. Each failing case checks the thrown
 * filesystem_error's code and paths, and that nothing on disk changed.
 */
#include "platform/move_without_replacing.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

namespace valnor::platform {
namespace {

using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

TEST(move_without_replacing_test, moves_a_folder_with_its_content) {
  Temporary_folder folder;
  std::filesystem::create_directories(folder / "t" / "job");
  std::filesystem::create_directory(folder / "q");
  write_file(folder / "t" / "job" / "m", "metadata");
  // The parent "q" exists but "q/job" does not, so this is the plain move, and the folder's file
  // must come along.
  move_without_replacing(folder / "t" / "job", folder / "q" / "job");
  EXPECT_FALSE(std::filesystem::exists(folder / "t" / "job"));
  EXPECT_EQ(read_file(folder / "q" / "job" / "m"), "metadata");
}

// The case a plain rename gets wrong is the empty folder: it would be replaced without a word.
TEST(move_without_replacing_test, leaves_source_and_target_intact_when_the_target_exists) {
  struct Case {
    const char* description;
    bool target_is_empty_folder;
    bool target_is_file;
  };
  // Each row picks the target: an empty folder, a folder holding a file, or a regular file.
  const Case cases[] = {
      {"an empty folder", true, false},      // rename(2) would replace it
      {"a folder with files", false, false},  // rename(2) would fail with ENOTEMPTY
      {"a file", false, true},                // rename(2) would fail with EISDIR
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.description);
    // A fresh folder per row, so a target left by one row cannot affect the next.
    Temporary_folder folder;
    std::filesystem::create_directory(folder / "source");
    write_file(folder / "source" / "m", "new");
    if (row.target_is_file) {
      write_file(folder / "target", "file");
    } else {
      std::filesystem::create_directory(folder / "target");
      if (!row.target_is_empty_folder) write_file(folder / "target" / "m", "old");
    }
    try {
      move_without_replacing(folder / "source", folder / "target");
      ADD_FAILURE() << "nothing was thrown";
    } catch (const std::filesystem::filesystem_error& error) {
      // Every kind of existing target must give file_exists rather than the differing outcomes
      // rename(2) has, with the source as path1 and the target as path2.
      EXPECT_EQ(error.code(), std::errc::file_exists);
      EXPECT_EQ(error.path1(), folder / "source");
      EXPECT_EQ(error.path2(), folder / "target");
    }
    // The source keeps its file whatever the target was, so a refused move loses nothing.
    EXPECT_EQ(read_file(folder / "source" / "m"), "new");
    if (row.target_is_file) {
      EXPECT_EQ(read_file(folder / "target"), "file");
    } else if (row.target_is_empty_folder) {
      EXPECT_TRUE(std::filesystem::is_empty(folder / "target"));
    } else {
      EXPECT_EQ(read_file(folder / "target" / "m"), "old");
    }
  }
}

TEST(move_without_replacing_test, a_missing_source_gives_the_system_reason) {
  Temporary_folder folder;
  try {
    move_without_replacing(folder / "missing", folder / "target");
    ADD_FAILURE() << "nothing was thrown";
  } catch (const std::filesystem::filesystem_error& error) {
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
  }
  // A failed move must not leave anything at the target.
  EXPECT_FALSE(std::filesystem::exists(folder / "target"));
}

}  // namespace
}  // namespace valnor::platform
