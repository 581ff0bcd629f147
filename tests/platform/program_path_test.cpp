#include "platform/program_path.h"

#include <gtest/gtest.h>

namespace valnor::platform {
namespace {

// The kernel's answer does not depend on how the test program was started.
TEST(program_path_test, names_the_running_program_file) {
  const std::filesystem::path path = program_path();
  EXPECT_TRUE(path.is_absolute());
  EXPECT_EQ(path.filename(), "platform_tests");
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
}  // namespace valnor::platform
