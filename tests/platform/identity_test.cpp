/*
 * Checks the identity helpers against what the system reports directly: uname for the host name,
 * the user database for the login name, and /proc for the process-number namespace. home_folder is
 * checked against HOME, with the user database's home folder as the fallback.
 */
#include "platform/identity.h"

#include "support/environment_scope.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace valnor::platform {
namespace {

TEST(identity_test, names_agree_with_what_the_system_reports) {
  utsname system{};
  ASSERT_EQ(uname(&system), 0);
  EXPECT_EQ(host_name(), system.nodename);

  const passwd* entry = getpwuid(getuid());
  // When getpwuid finds no entry, user_login_name is expected to be the empty string.
  EXPECT_EQ(user_login_name(), entry != nullptr ? entry->pw_name : "");

  const Running_system running = this_running_system();
  EXPECT_EQ(running.host_name, system.nodename);
  EXPECT_EQ(running.boot_id.size(), 36u) << running.boot_id;
  struct stat process_namespace {};
  ASSERT_EQ(stat("/proc/self/ns/pid", &process_namespace), 0);
  // The expected text follows the form of the /proc/self/ns/pid link: "pid:[" then the namespace
  // inode, so inode 4026531836 gives "pid:[4026531836]".
  EXPECT_EQ(running.process_number_namespace, "pid:[" + std::to_string(process_namespace.st_ino) + "]");
}

// HOME wins while it names a folder; otherwise the user database's folder, if that is one.
TEST(identity_test, the_home_folder_is_home_when_that_is_a_folder) {
  const testing::Temporary_folder folder;
  testing::write_file(folder / "fil", "");
  const passwd* entry = getpwuid(getuid());
  // The fallback expected for every case except the first: the user database's home folder if it
  // is a folder, otherwise an empty path.
  const std::filesystem::path entered = entry != nullptr && std::filesystem::is_directory(entry->pw_dir)
                                            ? std::filesystem::path(entry->pw_dir)
                                            : std::filesystem::path();
  struct Case {
    std::string home;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {folder.path().string(), folder.path()},  // a folder
      {(folder / "fil").string(), entered},     // a file
      {(folder / "mangler").string(), entered}, // nothing
      {"", entered},                            // empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home);
    // HOME holds this case's value for the lifetime of this scope object, so each iteration sees
    // only its own HOME.
    const testing::Environment_scope home("HOME", c.home);
    EXPECT_EQ(home_folder(), c.expected);
  }
}

}  // namespace
}  // namespace valnor::platform
