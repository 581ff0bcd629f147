#pragma once
// The views that the main window builds from other libraries: the daybook, ledger and debtor
// views each give the window a builder for their panel. The window's show_* operation of a
// kind checks the book, leaves the shown view, has the builder make the panel in the client
// area, and records the view; it offers a view only when its builder is installed, so the
// menu item of a view that does not exist yet stays inactive.
//
// The program installs the builders at start-up (run_talvero, source/talvero/start_up.cpp)
// before it builds the main window, one install_view line per view; a test installs the
// builders it needs the same way.

#include "talvero_gui/shell/now_showing_type.h"

#include <functional>

namespace valnor {

class Panel;
class Talvero_main_window;

struct View_builder {
  // Makes the panel in the current group, which is the main window's client area, from what
  // the window holds: its book, its settings, the user's data folder and the view's context
  // (Talvero_main_window::contexts()). An exception leaves the client area empty.
  std::function<Panel*(Talvero_main_window& window)> build;
  // Only for the daybook: hands the lines typed in the panel to the book before the panel is
  // destroyed. It throws when they cannot be saved, and the view then stays on screen with
  // its lines.
  std::function<void(Panel& panel)> save;
};

// Replaces the builder of the kind; a builder without a build function removes it. The book
// list is the window's own and takes no builder.
void install_view(Now_showing_type kind, View_builder builder);

// The builder of the kind, or null when none is installed.
const View_builder* installed_view(Now_showing_type kind);

}  // namespace valnor
