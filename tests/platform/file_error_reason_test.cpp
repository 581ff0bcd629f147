#include "platform/file_error_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace valnor::platform {
namespace {

TEST(file_error_reason_test, names_what_the_user_can_mend_and_numbers_the_rest) {
  struct Case {
    std::error_code reason;
    std::string text;
  };
  const Case cases[] = {
      // What the file layer reports, from errno.
      {{ENOSPC, std::system_category()}, "Der er ikke mere plads på drevet."},
      {{EACCES, std::system_category()}, "Der er ikke adgang til at skrive her."},
      {{ENOENT, std::system_category()}, "Mappen findes ikke."},
      {{EISDIR, std::system_category()}, "Der står en mappe med samme navn."},
      {{EROFS, std::system_category()}, "Drevet er skrivebeskyttet."},
      {{EIO, std::system_category()}, "Drevet meldte en læse- eller skrivefejl."},
      // The same reasons in the portable category.
      {std::make_error_code(std::errc::no_space_on_device), "Der er ikke mere plads på drevet."},
      // A reason without words of its own still tells which it was.
      {{EBADF, std::system_category()}, "Fejlkode " + std::to_string(EBADF) + " fra styresystemet."},
      // A failure the program found itself has no reason from the system.
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason.message());
    EXPECT_EQ(file_error_reason(c.reason), c.text);
  }
}

}  // namespace
}  // namespace valnor::platform
