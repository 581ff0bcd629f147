/*
 * Checks that Utf8_console_streams and windows_console_utf8 leave cin, cout and cerr with their
 * original buffers once the guards go out of scope. It also checks that a stream other than a
 * standard one is refused with a runtime_error.
 */
#include "core/utf8_console_streams.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace valnor {
namespace {

TEST(utf8_console_streams_test, standard_streams_keep_their_buffers) {
  std::streambuf* const before[] = {std::cin.rdbuf(), std::cout.rdbuf(), std::cerr.rdbuf()};
  {
    // A null entry in the list is accepted alongside the standard streams.
    Utf8_console_streams streams({&std::cin, &std::cout, nullptr, &std::cerr});
    [[maybe_unused]] const auto guard = windows_console_utf8(std::clog);
    std::cout << "æøå" << std::flush;
    EXPECT_TRUE(std::cout.good());
  }
  EXPECT_EQ(std::cin.rdbuf(), before[0]);
  EXPECT_EQ(std::cout.rdbuf(), before[1]);
  EXPECT_EQ(std::cerr.rdbuf(), before[2]);
}

TEST(utf8_console_streams_test, refuses_a_stream_that_is_not_a_standard_stream) {
  std::ostringstream other;
  try {
    // The constructor must throw before FAIL runs; the message names windows_console_utf8 as the
    // place of refusal.
    Utf8_console_streams streams({&std::cout, &other});
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "windows_console_utf8: unknown file handle");
  }
}

}  // namespace
}  // namespace valnor
