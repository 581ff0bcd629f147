#include "platform/identity.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace valnor::platform {
namespace {

TEST(identity_test, names_agree_with_what_the_system_reports) {
  utsname system{};
  ASSERT_EQ(uname(&system), 0);
  EXPECT_EQ(host_name(), system.nodename);

  const passwd* entry = getpwuid(getuid());
  EXPECT_EQ(user_login_name(), entry != nullptr ? entry->pw_name : "");
}

}  // namespace
}  // namespace valnor::platform
