#include "ui_toolkit/windows/tab_corrected_group.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

namespace valnor {
namespace {

using Tab_corrected_group_test = testing::Gui_test;

// Three fields in the group and one after it in the same window: Tab must go round inside the
// group and never reach the field outside.
TEST_F(Tab_corrected_group_test, tab_wraps_around_inside_the_group) {
  Fl_Window window(300, 200);
  Tab_corrected_group group(0, 0, 300, 150);
  Fl_Input first(10, 10, 100, 25);
  Fl_Input second(10, 50, 100, 25);
  Fl_Input third(10, 90, 100, 25);
  group.end();
  Fl_Input outside(10, 160, 100, 25);
  window.end();
  testing::show_and_wait(window);

  second.take_focus();
  testing::press_key(window, FL_Tab);
  EXPECT_EQ(Fl::focus(), &third);
  testing::press_key(window, FL_Tab);
  EXPECT_EQ(Fl::focus(), &first);
  testing::press_key(window, FL_Tab, FL_SHIFT);
  EXPECT_EQ(Fl::focus(), &third);
  testing::press_key(window, FL_Tab, FL_SHIFT);
  EXPECT_EQ(Fl::focus(), &second);
}

}  // namespace
}  // namespace valnor
