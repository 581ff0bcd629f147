/*
 * Checks that version_text gives one newline-ended line with program, version and platform.
 */
#include "core/version_text.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(version_text_test, is_one_line_naming_program_version_and_platform) {
  EXPECT_EQ(version_text(), "Talvero version 1.0.0.0 t1, Linux 64bit\n");
}

}  // namespace
}  // namespace valnor
