/*
 * Tests make_private_folder, which returns parent / name as a folder only its owner can use. It
 * makes a missing folder, and narrows an existing one to owner_all without touching its content.
 * It refuses a symbolic link, a file, a folder owned by another user, or a folder it cannot make,
 * throwing a runtime_error whose Danish message quotes the full path and the reason.
 */
#include "platform/private_folder.h"

#include "support/expect_error.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace valnor::platform {
namespace {

using testing::expect_runtime_error;
using testing::Temporary_folder;

std::filesystem::perms permissions_of(const std::filesystem::path& path) {
  // Masking with perms::all drops the set-user, set-group and sticky bits, so comparisons look
  // only at read, write and execute.
  return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
}

TEST(private_folder_test, makes_the_folder_for_the_owner_alone_and_narrows_one_already_there) {
  Temporary_folder parent;
  EXPECT_EQ(make_private_folder(parent.path(), "ny"), parent / "ny");
  EXPECT_EQ(permissions_of(parent / "ny"), std::filesystem::perms::owner_all);

  std::filesystem::create_directory(parent / "åben");
  // Opens the folder to everybody so narrowing has something to remove.
  std::filesystem::permissions(parent / "åben", std::filesystem::perms::all);
  testing::write_file(parent / "åben" / "indhold", "x");
  EXPECT_EQ(make_private_folder(parent.path(), "åben"), parent / "åben");
  EXPECT_EQ(permissions_of(parent / "åben"), std::filesystem::perms::owner_all);
  // Narrowing changes only the mode; what the folder holds stays.
  EXPECT_TRUE(std::filesystem::exists(parent / "åben" / "indhold"));
}

TEST(private_folder_test, refuses_what_another_user_could_have_planted) {
  Temporary_folder parent;
  std::filesystem::create_directory(parent / "fremmed");
  // The link leads to a folder the test owns, so it can only be refused for being a link.
  std::filesystem::create_directory_symlink(parent / "fremmed", parent / "lænke");
  testing::write_file(parent / "fil", "");

  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {"lænke", "den er en symbolsk lænke"},  // a link to a folder, even one we own
      {"fil", "den er ikke en mappe"},        // a file in the folder's place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_runtime_error([&] { make_private_folder(parent.path(), c.name); },
                         "Den midlertidige mappe \"" + (parent / c.name).string() + "\" kan ikke bruges: " + c.reason);
  }
}

// A folder the system will not make says why, in Danish.
TEST(private_folder_test, a_folder_that_cannot_be_made_is_refused_with_the_reason) {
  Temporary_folder parent;
  const std::filesystem::path folder = parent / "mangler" / "talvero-0";
  // The parent "mangler" does not exist, so the folder cannot be made. The expected message puts
  // the system's reason on a new line after the Danish lead.
  expect_runtime_error([&] { make_private_folder(parent / "mangler", "talvero-0"); },
                       "Den midlertidige mappe \"" + folder.string() +
                           "\" kan ikke bruges: den kunne ikke oprettes\nFilen eller mappen findes ikke.");
}

TEST(private_folder_test, refuses_a_folder_owned_by_another_user) {
  // Skip unless running as root, since only root can chown to another user.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  Temporary_folder parent;
  const auto folder = parent / "talvero-0";
  std::filesystem::create_directory(folder);
  // Owner and group 4242 differ from root's 0, so the folder is not the running user's.
  ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
  expect_runtime_error([&] { make_private_folder(parent.path(), "talvero-0"); },
                       "Den midlertidige mappe \"" + folder.string() + "\" kan ikke bruges: den tilhører en anden bruger");
}

}  // namespace
}  // namespace valnor::platform
