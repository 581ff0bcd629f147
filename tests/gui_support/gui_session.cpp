#include "gui_support/gui_session.h"

#include "gui_support/x_server.h"
#include "ui_toolkit/style/screen_resolution.h"
#include "ui_toolkit/style/system_font.h"
#include "ui_toolkit/style/ui_style.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdlib>
#include <exception>
#include <string>

namespace valnor::testing {

namespace {

// Starts the test program's own X server, which lives as long as the program, and opens it as
// FLTK's display; then the program's fonts and style. Answers what went wrong, or nothing.
//
// The X server decides which window has the keyboard, and FLTK follows it: a window that loses
// it loses FLTK's focus too. So no other program's windows may share the server, and nothing on
// it moves the keyboard: without a window manager it would follow the pointer from window to
// window as they come and go, and each move would reach the test some events later. The
// keyboard goes nowhere; FLTK's focus is what the widgets take, as the tests' keys go to it
// through Fl::handle. Only a menu takes the keyboard while it is open, and gives it back to
// nowhere: after a menu, the focus is where the program puts it.
std::string open_own_display() {
  if (fl_display) return "FLTK åbnede en X-skærm, før GUI-testens egen X-server var startet";
  try {
    static const X_server server;
    ::setenv("DISPLAY", server.name().c_str(), 1);
    fl_open_display();
    XSetInputFocus(fl_display, None, RevertToNone, CurrentTime);
    use_system_font_for_helvetica();
    set_ui_style(make_program_ui_style(screen_dpi_factor(), 1.0));
    apply_ui_colours();
    return {};
  } catch (const std::exception& error) {
    return error.what();
  }
}

}  // namespace

void prepare_user_interface() {
  static const std::string failure = open_own_display();
  ASSERT_TRUE(failure.empty()) << failure;
}

void Gui_test::SetUp() { prepare_user_interface(); }

void Gui_test::TearDown() {
  // A window left on screen would take the next test's events.
  while (Fl_Window* window = Fl::first_window()) window->hide();
}

}  // namespace valnor::testing
