/*
 * Checks that is_main_thread holds only on the thread that started the process, and that a
 * worker's current_thread_id differs from that thread's.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <thread>

namespace valnor::platform {
namespace {

TEST(process_test, only_the_starting_thread_is_the_main_thread) {
  EXPECT_TRUE(is_main_thread());
  bool worker_is_main = true;
  long worker_id = 0;
  std::thread worker([&] {
    worker_is_main = is_main_thread();
    worker_id = current_thread_id();
  });
  worker.join();
  EXPECT_FALSE(worker_is_main);
  EXPECT_NE(worker_id, current_thread_id());
}

}  // namespace
}  // namespace valnor::platform
