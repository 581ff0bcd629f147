#include "ui_toolkit/windows/window.h"

#include "ui_toolkit/style/screen_resolution.h"

#include <algorithm>

namespace valnor {

Window::Window(int w, int h, const std::string& title) : Fl_Window(w, h) { copy_label(title.c_str()); }

void Window::resize_on_screen(int w, int h) {
  const Screen_area screen = work_area();
  w = std::min(w, screen.w);
  h = std::min(h, screen.h);
  resize(std::clamp(x(), screen.x, screen.x + screen.w - w), std::clamp(y(), screen.y, screen.y + screen.h - h), w, h);
}

}  // namespace valnor
