#include "gui_support/gui_session.h"

#include "ui_toolkit/style/screen_resolution.h"
#include "ui_toolkit/style/system_font.h"
#include "ui_toolkit/style/ui_style.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdlib>

namespace valnor::testing {

void prepare_user_interface() {
  static const bool prepared = [] {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    use_system_font_for_helvetica();
    set_ui_style(make_program_ui_style(screen_dpi_factor(), 1.0));
    apply_ui_colours();
    return true;
  }();
  ASSERT_TRUE(prepared) << "GUI-testene kræver en X-skærm: kør dem under xvfb-run";
}

void Gui_test::SetUp() { prepare_user_interface(); }

void Gui_test::TearDown() {
  // A window left on screen would take the next test's events.
  while (Fl_Window* window = Fl::first_window()) window->hide();
}

}  // namespace valnor::testing
