#pragma once
// The base of the program's plain windows; the main window derives from it.

#include <FL/Fl_Window.H>

#include <string>

namespace valnor {

class Window : public Fl_Window {
public:
  // The window keeps its own copy of the title.
  Window(int w, int h, const std::string& title);

  // The new size, no larger than the work area of the screen the window stands on, the window
  // moved as little as it must to stay within it (placed_on_screen).
  void resize_on_screen(int w, int h);
};

}  // namespace valnor
