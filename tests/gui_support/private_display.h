#pragma once
// An X server of the test's own, for a program the test starts: nothing else draws on its
// screen, so the program's windows are found by their titles, read back as the server shows
// them and closed the way a window manager closes them.

#include "gui_support/x_server.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace valnor::testing {

class Private_display {
public:
  // Starts Xvfb on a free display (1280x1024, 24 bits, 96 dpi) and connects to it. Throws
  // std::runtime_error when the server does not come up.
  Private_display();
  ~Private_display();
  Private_display(const Private_display&) = delete;
  Private_display& operator=(const Private_display&) = delete;

  // ":<number>", for the DISPLAY of the program under test.
  const std::string& name() const { return server_.name(); }

  // The titles of the windows on screen.
  std::vector<std::string> window_titles();
  // The windows on screen with exactly this title: a box may share its title with a window
  // that stays.
  std::vector<unsigned long> windows(const std::string& title);
  // The number of menus open on screen: FLTK shows each menu, and each submenu, as a window of
  // its own that no window manager decorates.
  int open_menus();
  // The window on screen with exactly this title, waiting at most the bound for it.
  std::optional<unsigned long> wait_for_window(const std::string& title, double bound_seconds = 20.0);
  // Whether the window carries the X property (its icon "_NET_WM_ICON" and the like).
  bool has_property(unsigned long window, const std::string& name);
  // Saves the window as the screen shows it as "<name>.png" in the build's screenshot folder.
  std::filesystem::path save_screenshot(unsigned long window, const std::string& name);
  // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
  void close_window(unsigned long window);
  // The modifiers a key can be pressed with: X's ShiftMask and Mod1Mask.
  static constexpr unsigned int shift_held = 1U << 0;
  static constexpr unsigned int alt_held = 1U << 3;
  // A key pressed and released in the window: an X key symbol ("Return", "Tab", "a"), with
  // the modifiers held.
  void press_key(unsigned long window, const std::string& key, unsigned int modifiers = 0);
  // Typed into the window one key at a time: letters, digits and blanks.
  void type_text(unsigned long window, const std::string& text);
  // The left mouse button pressed and released at the point, relative to the window.
  void click(unsigned long window, int x, int y);

private:
  X_server server_;
  _XDisplay* display_ = nullptr;
};

}  // namespace valnor::testing
