/*
 * Checks that a live Utf8_command_line points argc and argv at its own copies of the arguments,
 * keeping their bytes even when they are not UTF-8, and puts the caller's array back when it is
 * destroyed. It also checks that a null address makes the process exit with code 1.
 */
#include "core/utf8_command_line.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(utf8_command_line_test, replaces_the_arguments_with_copies_and_puts_them_back) {
  // "æ" in UTF-8, and a file name that is not UTF-8 at all, which must survive as given.
  char program[] = "talvero";
  // \xE6 on its own is not UTF-8; the copy must still hold it unchanged.
  char danish[] = "--log=\xC3\xA6.log";
  char latin1_name[] = "bilag-\xE6.pdf";
  char* original[] = {program, danish, latin1_name, nullptr};
  int argc = 3;
  char** argv = original;
  {
    // The inner scope makes the destructor run before the checks that the original array is back.
    Utf8_command_line command_line(&argc, &argv);
    ASSERT_EQ(argc, 3);
    EXPECT_NE(argv, original);
    EXPECT_STREQ(argv[0], "talvero");
    EXPECT_STREQ(argv[1], "--log=\xC3\xA6.log");
    EXPECT_STREQ(argv[2], "bilag-\xE6.pdf");
    EXPECT_EQ(argv[3], nullptr);
    // The argument is a copy, not the caller's own buffer.
    EXPECT_NE(argv[1], danish);
  }
  EXPECT_EQ(argc, 3);
  EXPECT_EQ(argv, original);
}

TEST(utf8_command_line_death_test, both_addresses_are_required) {
  int argc = 0;
  char* none[] = {nullptr};
  char** argv = none;
  EXPECT_EXIT(Utf8_command_line(nullptr, &argv), ::testing::ExitedWithCode(1), "argc != nullptr && argv != nullptr");
  EXPECT_EXIT(Utf8_command_line(&argc, nullptr), ::testing::ExitedWithCode(1), "argc != nullptr && argv != nullptr");
}

}  // namespace
}  // namespace valnor
