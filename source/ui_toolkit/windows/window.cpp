/*
 * An Fl_Window with a copied title, whose resize_on_screen fits a requested size into the work
 * area of its current screen before resizing.
 */
#include "ui_toolkit/windows/window.h"

#include "ui_toolkit/style/screen_resolution.h"
#include "ui_toolkit/windows/window_placement.h"

namespace valnor {

Window::Window(int w, int h, const std::string& title) : Fl_Window(w, h) { copy_label(title.c_str()); }

void Window::resize_on_screen(int w, int h) {
  const Screen_area placed = placed_on_screen({x(), y(), this->w(), this->h()}, w, h, work_areas());
  resize(placed.x, placed.y, placed.w, placed.h);
}

}  // namespace valnor
