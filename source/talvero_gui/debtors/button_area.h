#pragma once
// The rows of buttons, check boxes and labels under the table of a debtor view.

#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/place.h"
#include "ui_toolkit/windows/group_area.h"

namespace valnor {

// The height of that many rows, one widget high each with the room between them.
int button_area_height(int rows);

// A button group along the bottom of the area, button_area_height(rows) high. The place is
// set where its first widget goes, and next_row(ui_style().row_height) leads to the next
// row. The group stays the current group until the caller ends it.
Button_group* create_button_area(const Area& area, int rows, Place& place);

}  // namespace valnor
