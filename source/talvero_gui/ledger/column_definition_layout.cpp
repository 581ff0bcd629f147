/*
 * Turns the engine's column definitions into column data on the table, mapping the cell alignment
 * to an FLTK alignment, and forces a heading row two lines high.
 */
#include "talvero_gui/ledger/column_definition_layout.h"

#include "core/checks.h"
#include "ui_toolkit/tables/expanding_input_table.h"

namespace valnor {

namespace {

// Left is both the explicit case and the fallback for any other value.
Fl_Align fl_alignment(Cell_alignment alignment) {
  switch (alignment) {
    case Cell_alignment::right: return FL_ALIGN_RIGHT;
    case Cell_alignment::centre: return FL_ALIGN_CENTER;
    case Cell_alignment::left: break;
  }
  return FL_ALIGN_LEFT;
}

}  // namespace

void lay_out_columns(Expanding_input_table& table, const std::vector<Column_definition>& columns) {
  check_precondition(static_cast<int>(columns.size()) <= table.number_columns(), "lay_out_columns",
                     "columns.size() <= table.number_columns()");
  // Height before any column is set, used below to tell whether the table already doubled it.
  const int one_line = table.col_header_height();
  int column = 0;
  for (const Column_definition& definition : columns)
    table.set_column_data(column++, definition.upper_heading, definition.lower_heading,
                          fl_alignment(definition.alignment), definition.width, nullptr);
  // The table doubles the row itself for the first heading of two lines.
  if (table.col_header_height() == one_line) table.col_header_height(2 * one_line);
}

}  // namespace valnor
