#include "talvero/start_up.h"

#include <gtest/gtest.h>

#include <csignal>

namespace valnor {
namespace {

TEST(start_up_test, fltk_is_given_no_argument_to_interpret) {
  char program[] = "talvero";
  char geometry[] = "-geometry";
  char* argv[] = {program, geometry, nullptr};
  int index = 1;
  EXPECT_EQ(claim_all_arguments(2, argv, index), 999);
  EXPECT_EQ(index, 1000);
}

TEST(start_up_test, an_abort_ends_in_the_internal_error_box_and_exit_code_1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::signal(SIGABRT, fatal_signal_handler);
        std::abort();
      },
      ::testing::ExitedWithCode(1), "Intern fejl: Noget gik fuldstændig, helt og aldeles galt: abort\\(\\) blev kaldt");
}

}  // namespace
}  // namespace valnor
