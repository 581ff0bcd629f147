#pragma once
// Places in a table: a position under the mouse or the cursor, and a selected rectangle.

#include <cstdint>

namespace valnor {

struct Table_position {
  enum Kind : std::uint8_t { none = 0, row_heading = 1, column_heading = 2, cell = 3 };

  // -1 where it does not apply.
  int row = -1;
  int column = -1;
  std::uint8_t kind = none;

  bool is_cell() const { return row >= 0 && column >= 0 && kind == cell; }
  friend bool operator==(const Table_position&, const Table_position&) = default;
};

// The selected rectangle, rows [row_begin, row_end) and columns [column_begin, column_end),
// with the corner it was started from (the anchor) and the moving corner (the cursor).
struct Table_selection {
  int row_begin = 0;
  int row_end = 0;
  int column_begin = 0;
  int column_end = 0;
  int anchor_row = 0;
  int anchor_column = 0;
  int cursor_row = 0;
  int cursor_column = 0;

  int rows() const { return row_end - row_begin; }
  int columns() const { return column_end - column_begin; }
  friend bool operator==(const Table_selection&, const Table_selection&) = default;
};

}  // namespace valnor
