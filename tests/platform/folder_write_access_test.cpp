/*
 * Tests folder_write_error, whose result tests false for a folder that can take files and
 * otherwise equals a std::errc reason. The first test also checks that the check leaves no file
 * behind. The second runs one case per reason under a single parent.
 */
#include "platform/folder_write_access.h"

#include "support/temporary_folder.h"
#include "support/unwritable_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace valnor::platform {
namespace {

using testing::Temporary_folder;

TEST(folder_write_access_test, a_folder_open_for_files_gives_no_error_and_keeps_nothing) {
  const Temporary_folder folder;
  EXPECT_FALSE(folder_write_error(folder.path()));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(folder_write_access_test, says_why_no_file_can_be_made) {
  const Temporary_folder parent;
  testing::write_file(parent / "fil", "");
  std::filesystem::create_directory(parent / "låst");
  const testing::Unwritable_folder locked(parent / "låst");
  // Skip when Unwritable_folder could not remove write access, since the "låst" case would then
  // find a writable folder.
  if (!locked.unwritable()) GTEST_SKIP() << "ingen måde at gøre en mappe uskrivbar her";
  struct Case {
    const char* name;
    std::errc reason;
  };
  // Under root (effective user id 0) the expected code for the locked folder is
  // operation_not_permitted, otherwise permission_denied. "mangler" is never created, and "fil" is
  // a regular file.
  const Case cases[] = {
      {"låst", ::geteuid() == 0 ? std::errc::operation_not_permitted : std::errc::permission_denied},
      {"mangler", std::errc::no_such_file_or_directory},
      {"fil", std::errc::not_a_directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(folder_write_error(parent / c.name), c.reason);
  }
}

}  // namespace
}  // namespace valnor::platform
