/*
 * Tests start_program. Its callback receives the child's exit status on another thread, and a
 * program that cannot be found throws system_error from the call itself.
 */
#include "platform/start_program.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <system_error>

namespace valnor::platform {
namespace {

TEST(start_program_test, reports_the_exit_status_from_the_waiting_thread) {
  std::promise<int> status;
  // The promise carries the status across threads. Waiting at most thirty seconds makes a callback
  // that is never called fail the test instead of hanging it.
  start_program("sh", {"-c", "exit 3"}, {}, [&](int exit_status) { status.set_value(exit_status); });
  auto result = status.get_future();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(result.get(), 3);
}

TEST(start_program_test, a_program_that_is_not_there_is_an_error_at_once) {
  try {
    start_program("talvero-findes-ikke", {}, {}, {});
    ADD_FAILURE() << "no error";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
  }
}

}  // namespace
}  // namespace valnor::platform
