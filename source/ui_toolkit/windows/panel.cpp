#include "ui_toolkit/windows/panel.h"

namespace valnor {

namespace {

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

void Panel::print() {}

}  // namespace valnor
