#pragma once
// The read-only table of the account sheet and the journal: the columns the engine's rows
// define, a cell cursor, and a context menu of the view's own actions over "Kopiér" and
// "Kopiér alt".

#include "core/row_source.h"
#include "ui_toolkit/tables/general_display_table.h"
#include "ui_toolkit/windows/callbacks.h"

#include <FL/Fl_Menu_Item.H>

#include <string>
#include <vector>

namespace valnor {

class Ledger_table : public General_display_table {
public:
  // Headings, alignment and widths from the columns; a column of negative width shares the
  // room the others leave. The user may widen and narrow the columns, not the rows.
  Ledger_table(int x, int y, int w, int h, const std::vector<Source_column>& columns);

protected:
  struct Action {
    const char* label;
    // Held by the view; it outlives the menu.
    Callback* call;
  };
  // The actions, a divider, then "Kopiér" and "Kopiér alt".
  std::vector<Fl_Menu_Item> menu_with_copying(const std::vector<Action>& actions) const;
};

}  // namespace valnor
