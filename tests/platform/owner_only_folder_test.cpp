/*
 * Tests create_owner_only_folder. A new folder gets owner-only permissions regardless of the
 * process umask, and an existing folder keeps its permissions and content. A failure throws
 * filesystem_error carrying the system's reason and the requested path.
 */
#include "platform/owner_only_folder.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace valnor::platform {
namespace {

using testing::Temporary_folder;
using std::filesystem::perms;

TEST(owner_only_folder_test, a_new_folder_is_closed_to_everybody_else_whatever_the_umask) {
  Temporary_folder parent;
  // With umask 0, a plain mkdir would keep every bit it asks for, so owner_all alone afterwards
  // shows the function sets the mode itself. The previous mask is restored right after.
  const mode_t previous = ::umask(0);
  create_owner_only_folder(parent / "Talvero");
  ::umask(previous);
  EXPECT_EQ(std::filesystem::status(parent / "Talvero").permissions(), perms::owner_all);
}

TEST(owner_only_folder_test, an_existing_folder_is_left_as_it_is) {
  Temporary_folder parent;
  std::filesystem::create_directory(parent / "Talvero");
  // Group read and execute are added so that any narrowing of an existing folder would show in the
  // check.
  std::filesystem::permissions(parent / "Talvero", perms::owner_all | perms::group_read | perms::group_exec);
  testing::write_file(parent / "Talvero" / "index.csv", "data");
  create_owner_only_folder(parent / "Talvero");
  EXPECT_EQ(std::filesystem::status(parent / "Talvero").permissions(),
            perms::owner_all | perms::group_read | perms::group_exec);
  EXPECT_EQ(testing::read_file(parent / "Talvero" / "index.csv"), "data");
}

TEST(owner_only_folder_test, reports_why_a_folder_cannot_be_made) {
  struct Case {
    const char* name;
    std::errc reason;
  };
  const Case cases[] = {
      {"fil", std::errc::file_exists},                     // a file in its place
      {"mangler/Talvero", std::errc::no_such_file_or_directory},  // no parent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Temporary_folder parent;
    // "fil" is made as a file in each fresh parent, while "mangler" never exists, so that case has
    // no parent folder.
    testing::write_file(parent / "fil", "");
    try {
      create_owner_only_folder(parent / c.name);
      ADD_FAILURE() << "made";
    } catch (const std::filesystem::filesystem_error& error) {
      EXPECT_EQ(error.code(), c.reason);
      EXPECT_EQ(error.path1(), parent / c.name);
    }
  }
}

}  // namespace
}  // namespace valnor::platform
