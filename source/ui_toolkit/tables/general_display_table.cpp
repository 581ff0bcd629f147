/*
 * Serves the read-only tables whose rows come from a row source. lay_out_columns sets each column
 * of a new table from the source's columns. show_rows points the table at a source and puts the
 * cursor on its first cell, and rows_changed takes a new row count from that same source. Drawing
 * asks the source only for the cell being drawn and colours it through role_colours, where the
 * cursor and the selection outrank the cell's own role.
 */
#include "ui_toolkit/tables/general_display_table.h"

#include "core/checks.h"

#include <FL/Enumerations.H>

#include <algorithm>
#include <exception>

namespace valnor {

namespace {

// FLTK's alignment of a cell's or a column's text.
Fl_Align fl_alignment(Cell_alignment alignment) {
  // Left ends below the switch with FLTK's left alignment, as does any value the switch does not
  // name.
  switch (alignment) {
    case Cell_alignment::right:
      return FL_ALIGN_RIGHT;
    case Cell_alignment::centre:
      return FL_ALIGN_CENTER;
    case Cell_alignment::left:
      break;
  }
  return FL_ALIGN_LEFT;
}

}  // namespace

void lay_out_columns(Expanding_input_table& table, std::span<const Source_column> columns, Heading_lines lines,
                     std::span<Generic_input_field* const> editors) {
  check_precondition(static_cast<int>(columns.size()) >= table.number_columns(), "lay_out_columns",
                     "columns.size() >= table.number_columns()");
  check_precondition(editors.empty() || static_cast<int>(editors.size()) >= table.number_columns(), "lay_out_columns",
                     "editors.empty() || editors.size() >= table.number_columns()");
  // Taken before any column is set, so a row the table already doubled for a two-line heading is
  // not doubled again into four lines.
  const int one_line = table.col_header_height();
  for (int column = 0; column < table.number_columns(); ++column) {
    const std::size_t index = static_cast<std::size_t>(column);
    const Source_column& c = columns[index];
    table.set_column_data(column, c.top, c.bottom, fl_alignment(c.alignment), c.width,
                          editors.empty() ? nullptr : editors[index]);
    // Only a self-fitting column (negative width) is told to keep its texts whole; the flag is
    // ignored on a fixed width.
    if (c.width < 0 && c.whole_texts) table.keep_texts_whole(column);
  }
  // The table doubles the row itself for the first heading of two lines.
  if (lines == Heading_lines::always_two && table.col_header_height() == one_line)
    table.col_header_height(2 * one_line);
}

Colour_pair role_colours(const Ui_style& style, Cell_role role, bool is_cursor, bool is_selected) {
  const bool heading = role == Cell_role::heading;
  // The cursor is checked before the selection, and both before the role. A selected invalid cell
  // therefore gets selected_colours, and its invalid mark does not show, while a selected heading
  // gets sum_row_selected_colours.
  if (is_cursor) return heading ? style.sum_row_cursor_colours : style.cursor_colours;
  if (is_selected) return heading ? style.sum_row_selected_colours : style.selected_colours;
  switch (role) {
    case Cell_role::marked:
      return style.marked_colours;
    case Cell_role::inverted:
      return style.inverted_colours;
    case Cell_role::invalid:
      return style.invalid_colours;
    case Cell_role::heading:
      return style.sum_row_colours;
    case Cell_role::normal:
      break;
  }
  return style.normal_colours;
}

General_display_table::General_display_table(int x, int y, int w, int h, int columns, Style style)
    : Expanding_input_table(x, y, w, h, columns, style) {
  check_precondition(!rows_editable() && !cells_editable(), "General_display_table",
                     "!rows_editable() && !cells_editable()");
}

void General_display_table::show_rows(const Row_source* source) {
  draw_rows_from(source);
  // Runs after draw_rows_from so that FLTK's row count is the source's. With a null or empty
  // source the cursor is not placed.
  sync_fltk_rows();
  if (number_rows() > 0) cursor_to(0, 0);
  redraw();
}

void General_display_table::rows_changed() {
  const Table_position cursor = cursor_position();
  sync_fltk_rows();
  // The old cursor is clamped into the new rows: on row 9 with 5 rows left it goes to row 4, and a
  // cursor of -1 goes to row 0. The column is only raised to 0.
  if (number_rows() > 0) cursor_to(std::min(std::max(cursor.row, 0), number_rows() - 1), std::max(cursor.column, 0));
  redraw();
}

void General_display_table::draw_non_edit_cell(int row, int column, int x, int y, int w, int h) {
  if (!row_source()) {
    Expanding_input_table::draw_non_edit_cell(row, column, x, y, w, h);
    return;
  }
  try {
    const Source_cell cell = row_source()->cell(row, column);
    // In a table of whole rows every cell on the cursor's row is drawn as the cursor.
    const bool is_cursor = row == cursor_row() && (whole_rows() || column == cursor_column());
    const bool is_selected = Fl_Table::is_selected(row, column) != 0;
    // Only a cursor of one cell gets the cursor box; the cells of a whole-row cursor keep the
    // ordinary box.
    const int box = whole_rows() || !is_cursor ? look().cell_box : look().cursor_cell_box;
    draw_cell_content(x, y, w, h, role_colours(look(), cell.role, is_cursor, is_selected), box, cell.text,
                      fl_alignment(cell.alignment));
  } catch (const std::exception& error) {
    // An exception from the source while drawing goes to report_internal_error.
    report_internal_error("General_display_table::draw_non_edit_cell", std::string_view(error.what()));
  }
}

}  // namespace valnor
