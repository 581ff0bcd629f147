#include "ui_toolkit/windows/panel.h"

#include "ui_toolkit/style/ui_style.h"

namespace valnor {

namespace {

Area panel_rectangle() {
  const Area parent = current_group_area("Panel");
  return {parent.x, parent.y, ui_style().panel_width, ui_style().panel_height};
}

}  // namespace

Panel::Panel() : Panel(panel_rectangle()) {}

Panel::Panel(const Area& area) : Tab_corrected_group(area.x, area.y, area.w, area.h) {
  inner_area_ = inner_area_of(*this);
}

Panel::~Panel() { silence_callbacks(); }

void Panel::fit_to_parent() {
  if (const Fl_Group* const shown_in = parent()) {
    resize(shown_in->x(), shown_in->y(), shown_in->w(), shown_in->h());
    inner_area_ = inner_area_of(*this);
  }
}

void Panel::save_before_leaving() {}

void Panel::focus_when_shown() {}

void Panel::print() {}

}  // namespace valnor
