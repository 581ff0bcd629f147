/*
 * Turns a table's column layouts into the inputs of the print line layout and of the cell format.
 * print_columns makes one Print_column_width per layout in order, with a widest count of 0 for any
 * column beyond the given vector; the heading width is the longer of the top and bottom texts.
 */
#include "ui_toolkit/tables/table_print_layout.h"

#include "core/utf_convert.h"

#include <algorithm>

namespace valnor {

std::vector<Print_column_width> print_columns(const std::vector<Column_layout>& layouts,
                                              const std::vector<int>& widest) {
  std::vector<Print_column_width> columns;
  columns.reserve(layouts.size());
  for (std::size_t column = 0; column < layouts.size(); ++column)
    columns.push_back({layouts[column].print_width, layouts[column].auto_fit,
                       column < widest.size() ? widest[column] : 0, print_heading_chars(layouts[column]),
                       layouts[column].auto_fit && layouts[column].whole_texts});
  return columns;
}

int print_heading_chars(const Column_layout& layout) {
  return static_cast<int>(std::max(ucs_length(layout.top), ucs_length(layout.bottom)));
}

Print_cell_format print_cell_format(const Column_layout& layout, int width) {
  // FL_ALIGN_LEFT gives left, FL_ALIGN_CENTER centre, and any other alignment right.
  const int alignment = layout.alignment == FL_ALIGN_LEFT   ? Print_cell_format::left
                        : layout.alignment == FL_ALIGN_CENTER ? Print_cell_format::centre
                                                              : Print_cell_format::right;
  return {width, alignment, layout.auto_fit};
}

}  // namespace valnor
