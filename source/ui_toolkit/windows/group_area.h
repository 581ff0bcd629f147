#pragma once
// The rectangles in which dialogues, panels and the layout cursor place widgets.

class Fl_Group;

namespace valnor {

struct Area {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

// The group's rectangle in the coordinates its children are placed in. A window's children
// are placed relative to the window, so a window's area starts at 0,0 wherever the window
// stands on the screen; any other group's area is its own rectangle.
Area child_area(const Fl_Group& group);

// The child area shrunk by the style's margins: margin_x left and right, margin_y at the top
// and the bottom.
Area inner_area_of(const Fl_Group& group);

// The child area of the group that is current; no current group is a broken contract of
// the caller, named by function.
Area current_group_area(const char* function);

// An invisible box at the current group's bottom-right corner as the group's resizable
// widget: the group (a dialogue, a row of buttons) can then be resized while its widgets
// keep their size and place.
void add_resizable_box();

}  // namespace valnor
