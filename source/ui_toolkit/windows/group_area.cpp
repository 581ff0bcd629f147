/*
 * Computes the rectangles that layout works in. child_area gives a group's rectangle in its
 * children's coordinates, inner_area_of takes the style's margins off it, and current_group_area
 * applies child_area to FLTK's current group after checking that there is one. add_resizable_box
 * hangs a hidden box at that area's bottom-right corner.
 */
#include "ui_toolkit/windows/group_area.h"

#include "core/checks.h"
#include "ui_toolkit/style/ui_style.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

namespace valnor {

Area child_area(const Fl_Group& group) {
  // A group whose type is FL_WINDOW or above is taken as a window, and its children are placed
  // from its own origin.
  if (group.type() >= FL_WINDOW) return {0, 0, group.w(), group.h()};
  return {group.x(), group.y(), group.w(), group.h()};
}

Area inner_area_of(const Fl_Group& group) {
  const Ui_style& style = ui_style();
  const Area area = child_area(group);
  // With both margins 10, a 400×300 window gives 10, 10, 380, 280.
  return {area.x + style.margin_x, area.y + style.margin_y, area.w - 2 * style.margin_x,
          area.h - 2 * style.margin_y};
}

Area current_group_area(const char* function) {
  check_precondition(Fl_Group::current() != nullptr, function, "Fl_Group::current() != nullptr");
  return child_area(*Fl_Group::current());
}

void add_resizable_box() {
  const Area group = current_group_area("add_resizable_box");
  auto* box = new Fl_Box(group.x + group.w, group.y + group.h, 0, 0);
  box->hide();
  Fl_Group::current()->resizable(box);
}

}  // namespace valnor
