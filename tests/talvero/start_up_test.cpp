/*
 * Checks that a SIGABRT caught by fatal_signal_handler ends the process with exit code 1 after the
 * internal-error text is written to standard error.
 */
#include "talvero/start_up.h"

#include <gtest/gtest.h>

#include <csignal>

namespace valnor {
namespace {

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
