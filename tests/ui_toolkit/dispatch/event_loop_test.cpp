#include "ui_toolkit/dispatch/event_loop.h"

#include "gui_support/gui_session.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace valnor {
namespace {

using Event_loop_test = testing::Gui_test;

// A window shown with the command line keeps its own size and place: FLTK's "-geometry"
// (or any switch of its own) in the program's arguments does nothing.
TEST_F(Event_loop_test, fltk_takes_no_switch_from_the_command_line) {
  char program[] = "talvero";
  char geometry[] = "-geometry";
  char size[] = "100x80+40+30";
  char* argv[] = {program, geometry, size, nullptr};
  keep_command_line_from_fltk(3, argv);
  Fl_Window window(0, 0, 300, 200);
  window.end();
  window.show(3, argv);
  EXPECT_EQ(window.w(), 300);
  EXPECT_EQ(window.h(), 200);
  window.hide();
  Fl::check();
}

}  // namespace
}  // namespace valnor
