#pragma once
// The base of every list the user picks one thing from: a table that finds a row by the
// first letter typed, and says whether its cursor row may be chosen.

#include "ui_toolkit/tables/expanding_input_table.h"

#include <string>
#include <vector>

namespace valnor {

class Selection_table_base : public Expanding_input_table {
public:
  Selection_table_base(int x, int y, int w, int h, int columns, Style style);

  // A typed letter moves the cursor to the first row whose key column starts with it, letter
  // case aside as Danish has it; without a match, or without a key column, the table's own.
  bool typed_text(const std::string& text) override;

  // Whether the cursor row may be chosen; any row by default.
  virtual bool result_valid();

protected:
  // The rows anew, with the cursor on the chosen row (none: -1) or else on the first.
  void refill(const std::vector<std::vector<std::string>>& rows, int chosen_row);

  // A list's cell: the normal colours, or for a row that stands apart (a heading, a sum) the
  // sum rows' colours; the cursor row is coloured whole and not framed.
  void draw_list_cell(int row, int column, int x, int y, int w, int h, bool apart, const std::string& text);

  // -1: no type-ahead.
  void set_key_column(int column) { key_column_ = column; }

private:
  int key_column_ = -1;
};

}  // namespace valnor
