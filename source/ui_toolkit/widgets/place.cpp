#include "ui_toolkit/widgets/place.h"

#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/windows/group_area.h"

namespace valnor {

// Both the row start (x0, y0) and the cursor begin at the current group's corner, inset by the
// margins.
Place::Place() {
  const Area group = current_group_area("Place");
  x0 = x = group.x + ui_style().margin_x;
  y0 = y = group.y + ui_style().margin_y;
}

}  // namespace valnor
