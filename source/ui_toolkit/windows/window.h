#pragma once
// The base of the program's plain windows; the main window derives from it.

#include <FL/Fl_Window.H>

#include <string>

namespace valnor {

class Window : public Fl_Window {
public:
  // The window keeps its own copy of the title.
  Window(int w, int h, const std::string& title);
};

}  // namespace valnor
