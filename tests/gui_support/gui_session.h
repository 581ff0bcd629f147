#pragma once
// What every GUI test program needs before its first window: the display, the program's fonts
// and its style, as start-up makes them.

#include <gtest/gtest.h>

namespace valnor::testing {

// Starts an X server of the test program's own and opens it, and sets the program's style at
// zoom 1.0, once per process; a server that does not start is a clear failure, not a crash.
void prepare_user_interface();

// The base of GUI tests: the user interface is prepared before each test, and no window of a
// test outlives it.
class Gui_test : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace valnor::testing
