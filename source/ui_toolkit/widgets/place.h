#pragma once
// The layout cursor of the current widget group: views and dialogues build their widgets in
// reading order at the cursor, and create<T> moves it on.

namespace valnor {

// (x0, y0) is the top-left corner of the layout area, (x, y) the point where the next widget
// goes. For a new row, callers call next_row, usually with the style's row_height; they also
// move the cursor by other amounts to line columns up.
struct Place {
  // At the current group's top-left corner plus the style's margins; no current group is a
  // broken contract.
  Place();

  // Back to the left edge, height further down.
  void next_row(int height) {
    x = x0;
    y += height;
  }

  int x0 = 0;
  int y0 = 0;
  int x = 0;
  int y = 0;
};

}  // namespace valnor
