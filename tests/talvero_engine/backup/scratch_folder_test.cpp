#include "talvero_engine/backup/scratch_folder.h"

#include "core/temp_directory.h"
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
  EXPECT_FALSE(std::filesystem::exists(parent / "gone"));
}

TEST(scratch_folder_test, a_subdir_is_a_new_folder_inside_the_temporary_folder) {
  Temporary_folder temporary;
  Temp_directory::dir = temporary.path();
  const std::filesystem::path first = make_subdir();
  const std::filesystem::path second = make_subdir();
  Temp_directory::dir.clear();
  EXPECT_EQ(first.parent_path(), temporary.path());
  EXPECT_EQ(first.filename().string().size(), 36u);
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::filesystem::is_directory(first));
  EXPECT_TRUE(std::filesystem::is_directory(second));
}

TEST(scratch_folder_death_test, a_subdir_needs_the_temporary_folder) {
  Temp_directory::dir.clear();
  EXPECT_EXIT(make_subdir(), ::testing::ExitedWithCode(1),
              "Fejl detekteret i make_subdir: indgangsbetingelse ikke opfyldt:\n!dir.empty\\(\\)");
}

}  // namespace
}  // namespace valnor
