#include "ui_toolkit/tables/table_print_layout.h"

namespace valnor {

std::vector<int> print_widths(const std::vector<Column_layout>& layouts, int line_width) {
  std::vector<Print_column_width> columns;
  columns.reserve(layouts.size());
  for (const Column_layout& layout : layouts) columns.push_back({layout.print_width, layout.auto_fit});
  return fit_print_widths(columns, line_width);
}

Print_cell_format print_cell_format(const Column_layout& layout, int width) {
  const int alignment = layout.alignment == FL_ALIGN_LEFT   ? Print_cell_format::left
                        : layout.alignment == FL_ALIGN_CENTER ? Print_cell_format::centre
                                                              : Print_cell_format::right;
  return {width, alignment, layout.auto_fit};
}

}  // namespace valnor
