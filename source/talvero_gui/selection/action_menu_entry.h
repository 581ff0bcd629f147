#pragma once
// The entries that the domain's tables add to their context menus: "Vis &kunde", "Vis
// &bilag" and so on, each running an action of the view that shows the table.

#include "ui_toolkit/windows/callbacks.h"

#include <FL/Fl_Menu_Item.H>

namespace valnor {

// An entry in the font and colours of the table's own entry like, which runs the action
// (null or empty: nothing). The label must outlive the menu; a literal does. shortcut 0 is
// none; flags FL_MENU_DIVIDER draws a line under the entry.
Fl_Menu_Item action_menu_entry(const Fl_Menu_Item& like, const char* label, int shortcut, Callback* action,
                               int flags = 0);

}  // namespace valnor
