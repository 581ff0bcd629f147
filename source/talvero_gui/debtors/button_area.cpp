/*
 * Lays a button group along the bottom of an area and points a Place at its first row, whose
 * height is rows times the row height plus one gap.
 */
#include "talvero_gui/debtors/button_area.h"

#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/widget_factory.h"

namespace valnor {

int button_area_height(int rows) {
  const Ui_style& style = ui_style();
  return rows * style.row_height + style.gap;
}

Button_group* create_button_area(const Area& area, int rows, Place& place) {
  const int height = button_area_height(rows);
  auto* group = add_widget<Button_group>(area.x, area.y + area.h - height, area.w, height);
  place.x = place.x0 = area.x;
  // The first row starts one gap below the group's top edge.
  place.y = place.y0 = area.y + area.h - height + ui_style().gap;
  return group;
}

}  // namespace valnor
