#pragma once
// The columns of a list whose rows the engine computes: the engine names each column's
// heading beside the rows, and the list gives each its alignment and the style's width.

#include "talvero_engine/debtors/column_heading.h"
#include "ui_toolkit/style/column_kind.h"
#include "ui_toolkit/tables/printable_table_base.h"

#include <span>

namespace valnor {

struct Column_look {
  Fl_Align alignment;
  Column_kind width;
};

// Column i gets heading(i) and looks[i], without an editor: one look per column of the table.
void set_listed_columns(Printable_table_base& table, Column_heading (*heading)(int column),
                        std::span<const Column_look> looks);

}  // namespace valnor
