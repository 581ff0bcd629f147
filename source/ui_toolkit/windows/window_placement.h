#pragma once
// Where a window goes when its size changes, and where a dialogue opens: within the work area
// of the screen it stands on.

#include "ui_toolkit/style/screen_resolution.h"

#include <vector>

namespace valnor {

// The window's new rectangle for the size w x h: no larger than the work area of the screen
// it stands on, moved as little as it must to lie within it. It stands on the screen whose
// work area holds the largest part of its rectangle, the first of them on a tie, and the
// first screen when none holds any part. The work areas are in the screens' order and are
// never empty.
Screen_area placed_on_screen(const Screen_area& window, int w, int h, const std::vector<Screen_area>& work_areas);

// Where a window of the size w x h opens over its owner: centred on it, no larger than the work
// area of the screen the owner stands on (as above), and moved as little as it must to lie
// within that work area.
Screen_area placed_over(const Screen_area& owner, int w, int h, const std::vector<Screen_area>& work_areas);

}  // namespace valnor
