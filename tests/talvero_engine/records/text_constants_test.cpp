/*
 * Checks two text constants: upload_key must be twenty printable, non-blank ASCII characters
 * followed by two tabs, and every wait animation frame has nine characters.
 */
#include "talvero_engine/records/text_constants.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(text_constants_test, upload_key_is_twenty_printable_characters_and_two_tabs) {
  ASSERT_EQ(upload_key.size(), 22u);
  for (std::size_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(upload_key[i], ' ');
    EXPECT_LE(upload_key[i], '~');
  }
  EXPECT_EQ(upload_key.substr(20), "\t\t");
}

TEST(text_constants_test, each_wait_frame_moves_the_word_one_step_left) {
  for (std::size_t i = 0; i < wait_animation_frames.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string_view frame = wait_animation_frames[i];
    // The modulo pairs the last frame with the first, so the frames rotate in a closed loop.
    const std::string_view next = wait_animation_frames[(i + 1) % wait_animation_frames.size()];
    ASSERT_EQ(frame.size(), 9u);
    EXPECT_EQ(std::string(next), std::string(frame.substr(1)) + frame.front());
  }
}

}  // namespace
}  // namespace valnor
