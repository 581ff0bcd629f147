/*
 * Tests Buffer, which loads a window of a file with fill and keeps a position inside it. seek sets
 * that position, and a successful skip_if_match moves it forward. Each test first writes a small
 * file into a temporary folder.
 */
#include "core/buffer.h"

#include "support/expect_error.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace valnor {
namespace {

using testing::expect_error;
using testing::Temporary_folder;
using Four_bytes = std::array<std::uint8_t, 4>;
using Two_bytes = std::array<std::uint8_t, 2>;

TEST(buffer_test, matching_moves_the_position_and_a_mismatch_leaves_it) {
  Temporary_folder folder;
  testing::write_file(folder / "data", "abcdefgh");
  Buffer buffer(folder / "data");
  // fill(0, 8) loads all eight bytes of the file and reports success.
  ASSERT_TRUE(buffer.fill(0, 8));

  // A partial match such as "abcx" leaves the position alone, so the following "abcd" is still
  // compared from offset 0.
  EXPECT_FALSE(buffer.skip_if_match(Four_bytes{'a', 'b', 'c', 'x'}));
  EXPECT_TRUE(buffer.skip_if_match(Four_bytes{'a', 'b', 'c', 'd'}));
  EXPECT_FALSE(buffer.skip_if_match(Two_bytes{'a', 'b'}));
  EXPECT_TRUE(buffer.skip_if_match(Two_bytes{'e', 'f'}));

  // The window's end is a position of its own; past it there is nothing to compare.
  EXPECT_TRUE(buffer.seek(8));
  // At position 8 no bytes are left to compare, so the call throws instead of returning false.
  EXPECT_THROW(buffer.skip_if_match(Two_bytes{'g', 'h'}), std::range_error);
  EXPECT_TRUE(buffer.seek(6));
  EXPECT_TRUE(buffer.skip_if_match(Two_bytes{'g', 'h'}));
}

TEST(buffer_test, bounds_check_accepts_only_indexes_inside_the_window) {
  Temporary_folder folder;
  testing::write_file(folder / "data", "abc");
  Buffer buffer(folder / "data");
  EXPECT_THROW(buffer.bounds_check(0), std::range_error);  // nothing read yet
  // Asking for four bytes of a three-byte file reports false, but the three bytes that were read
  // still form the window.
  EXPECT_FALSE(buffer.fill(0, 4));
  EXPECT_NO_THROW(buffer.bounds_check(2));
  // The index one before the start and the index one past the last byte both throw, and the
  // message names the method.
  for (const std::int64_t index : {std::int64_t{-1}, std::int64_t{3}}) {
    SCOPED_TRACE(index);
    expect_error<std::range_error>([&] { buffer.bounds_check(index); }, "Buffer::bounds_check");
  }
}

}  // namespace
}  // namespace valnor
