#pragma once
// The base of the views' read-only tables: their rows come from a row source that headless
// code computes, and the table asks it only for the cells it draws, copies or prints, so a
// table of a few hundred thousand rows shows as fast as a screenful.

#include "core/row_source.h"
#include "ui_toolkit/tables/expanding_input_table.h"

#include <span>

namespace valnor {

class Generic_input_field;

// The heading row is two lines high when a heading has two lines, or always: then the rows
// stay in place when the columns change.
enum class Heading_lines { as_needed, always_two };

// Heading, alignment and width of each of the table's columns in turn from the columns the
// source names; a column of negative width fits itself to the room the others leave, and
// keeps its texts whole where the source says so. A column is
// edited with its entry of the editors (not owned; null for none), and none is without
// editors. Fewer columns, or fewer editors but none, than the table has is a broken contract.
// Once, on a new table.
void lay_out_columns(Expanding_input_table& table, std::span<const Source_column> columns, Heading_lines lines,
                     std::span<Generic_input_field* const> editors = {});

// The colours of a cell of the role: the cursor's and the selection's over the role's own,
// except that a heading keeps the sum rows' shades under them.
Colour_pair role_colours(const Ui_style& style, Cell_role role, bool is_cursor, bool is_selected);

class General_display_table : public Expanding_input_table {
public:
  // A style in which cells can be edited or rows added is a broken contract.
  General_display_table(int x, int y, int w, int h, int columns, Style style);

  // Shows the source's rows from the first, the cursor on the first cell; the source must
  // outlive the table or the next call, and have the table's column count. Null: no rows.
  void show_rows(const Row_source* source);
  // The source's rows changed: the table takes their count anew and draws them again. The
  // cursor stays where it was, on the last row when the rows became fewer.
  void rows_changed();

protected:
  // The source's text in its alignment, in the colours of its role.
  void draw_non_edit_cell(int row, int column, int x, int y, int w, int h) override;
};

}  // namespace valnor
