#include "ui_toolkit/windows/window.h"

namespace valnor {

Window::Window(int w, int h, const std::string& title) : Fl_Window(w, h) { copy_label(title.c_str()); }

}  // namespace valnor
