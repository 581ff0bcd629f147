#include "core/windows_error.h"

#include "core/message_builder.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(windows_error_test, composes_code_in_hex_and_the_system_text) {
  struct Case {
    int code;
    std::string text;
  };
  const Case cases[] = {
      {0, ""},                                                    // no error: no text
      {2, "Windows error code 2H: No such file or directory"},   // a known error
      {28, "Windows error code 1cH: No space left on device"},   // hex digits in lower case
      {1450, "Windows error code 5aaH"},                         // the system knows no such number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const Windows_error error(c.code);
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.text(), c.text);
  }
}

TEST(windows_error_test, inserts_its_text_into_a_message) {
  EXPECT_EQ((Message_builder() << "fejl: " << Windows_error(2)).str(),
            "fejl: Windows error code 2H: No such file or directory");
}

}  // namespace
}  // namespace valnor
