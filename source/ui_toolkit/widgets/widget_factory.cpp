#include "ui_toolkit/widgets/widget_factory.h"

#include "ui_toolkit/windows/group_area.h"

#include <FL/Fl_Box.H>

namespace valnor {

// Hangs a hidden box of no size at the current group's bottom-right corner, made through
// add_widget, as the group's resizable widget.
void add_resizable_box() {
  const Area group = current_group_area("add_widget");
  Fl_Box* box = add_widget<Fl_Box>(group.x + group.w, group.y + group.h, 0, 0);
  box->hide();
  Fl_Group::current()->resizable(box);
}

}  // namespace valnor
