#include "ui_toolkit/windows/panel.h"

#include <FL/Fl.H>

namespace valnor {

namespace {

// FLTK offers a shortcut to the widget under the mouse first and to a group's children from the
// last to the first, so of two controls that share a letter the later one, or the menu bar,
// would win. Here the controls are asked in the order they were built, groups of controls
// looked into.
bool offer_shortcut_in_order(Fl_Group& group) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget& child = *group.child(i);
    if (!child.visible() || !child.active()) continue;
    if (Fl_Group* inner = child.as_group()) {
      if (offer_shortcut_in_order(*inner)) return true;
    } else if (child.handle(FL_SHORTCUT)) {
      return true;
    }
  }
  return false;
}

// A view fills the area it is built in: in the main window that is smaller than the style's
// panel size by the menu bar, and a view laid out to the full size would put its lowest row of
// controls below the window's edge.
Area panel_rectangle() { return current_group_area("Panel"); }

}  // namespace

Panel::Panel() : Panel(panel_rectangle()) {}

Panel::Panel(const Area& area) : Tab_corrected_group(area.x, area.y, area.w, area.h) {
  inner_area_ = inner_area_of(*this);
}

Panel::~Panel() { silence_callbacks(); }

void Panel::save_before_leaving() {}

void Panel::focus_when_shown() {}

void Panel::tell_when_shown() {}

void Panel::print() {}

// A key the focused control leaves comes here before FLTK tries it as a shortcut.
int Panel::handle(int event) {
  if (event == FL_KEYBOARD && (Fl::event_state() & FL_ALT) && offer_shortcut_in_order(*this)) return 1;
  return Tab_corrected_group::handle(event);
}

}  // namespace valnor
