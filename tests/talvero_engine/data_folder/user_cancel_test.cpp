/*
 * Checks that throw_if_stopped does nothing for a null or unset flag, and throws user_cancel with
 * the text afbrudt af bruger once the flag is set.
 */
#include "talvero_engine/data_folder/user_cancel.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(user_cancel_test, only_a_set_flag_stops_the_work) {
  EXPECT_NO_THROW(throw_if_stopped(nullptr));
  std::atomic<bool> stop{false};
  EXPECT_NO_THROW(throw_if_stopped(&stop));
  stop = true;
  try {
    throw_if_stopped(&stop);
    ADD_FAILURE() << "a set flag did not stop the work";
  } catch (const user_cancel& error) {
    EXPECT_STREQ(error.what(), "afbrudt af bruger");
  }
}

}  // namespace
}  // namespace valnor
