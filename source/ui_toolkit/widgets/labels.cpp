/*
 * Builds labels and button rows. Label copies its text and sets its alignment, Active_label adds a
 * shortcut check in handle, and White_label a border and the style's second background colour.
 * create_bottom_button_row places a Button_group along the bottom of an area and points a fresh
 * Place at the row's first button.
 */
#include "ui_toolkit/widgets/labels.h"

#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>

namespace valnor {

Label::Label(int x, int y, int w, int h, const std::string& text, Fl_Align alignment) : Fl_Box(x, y, w, h) {
  copy_label(text.c_str());
  align(alignment);
}

Active_label::Active_label(int x, int y, int w, int h, const std::string& text, Callback* callback, int shortcut)
    : Label(x, y, w, h, text, one_line_alignment), callback_(callback), shortcut_(shortcut) {}

int Active_label::handle(int event) {
  // Only a shortcut event matching the key, with a non-empty callback, is taken and reported
  // handled by returning 1; every other event goes on to the box.
  if (event == FL_SHORTCUT && shortcut_ != 0 && callback_ && *callback_ && Fl::test_shortcut(shortcut_)) {
    (*callback_)();
    return 1;
  }
  return Label::handle(event);
}

White_label::White_label(int x, int y, int w, int h, const std::string& text)
    : Label(x, y, w, h, text, one_line_alignment) {
  box(FL_BORDER_BOX);
  color(rgb_to_fl_color(ui_style().background2));
}

Button_group::Button_group(int x, int y, int w, int h) : Fl_Group(x, y, w, h) { add_resizable_box(); }

Button_group* create_bottom_button_row(const Area& area, Place& button_place) {
  const Ui_style& style = ui_style();
  Place place;
  place.x = area.x;
  place.y = area.y + area.h - style.button_row_height;
  auto* row = create<Button_group>(&place, area.w, style.button_row_height);
  // The new row is now the current group, so the Place starts inside it; x and y are then set to
  // the row's left edge and one row_height below its top, while x0 keeps the margin.
  button_place = Place();
  button_place.x = row->x();
  button_place.y = row->y() + style.row_height;
  return row;
}

}  // namespace valnor
