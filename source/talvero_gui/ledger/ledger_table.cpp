/*
 * Sets up a read-only table whose columns the user can resize but whose rows are fixed, and builds
 * context menus that put the caller's actions above the two copy entries.
 */
#include "talvero_gui/ledger/ledger_table.h"

namespace valnor {

namespace {

// The user narrows a column no further than this, in pixels.
constexpr int narrowest_column = 20;

}  // namespace

Ledger_table::Ledger_table(int x, int y, int w, int h, const std::vector<Source_column>& columns)
    : General_display_table(x, y, w, h, static_cast<int>(columns.size()), Style::cell_cursor) {
  row_header(0);
  col_header(1);
  col_resize(1);
  col_resize_min(narrowest_column);
  row_resize(0);
  lay_out_columns(*this, columns, Heading_lines::as_needed);
}

// An empty action list gives just the two copy entries with no divider, since only a non-empty
// list gets its last item marked.
std::vector<Fl_Menu_Item> Ledger_table::menu_with_copying(const std::vector<Action>& actions) const {
  std::vector<Fl_Menu_Item> items;
  for (const Action& action : actions) items.push_back(action_entry(action.label, action.call));
  if (!items.empty()) items.back().flags |= FL_MENU_DIVIDER;
  items.push_back(menu_entry(Menu_entry::copy));
  items.push_back(menu_entry(Menu_entry::copy_all));
  return items;
}

}  // namespace valnor
