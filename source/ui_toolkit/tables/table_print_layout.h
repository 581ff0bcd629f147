#pragma once
// How a table's columns share a printed line: their widths in characters and how each cell
// is fitted into its width.

#include "printing/print_cell_format.h"
#include "printing/print_line_layout.h"
#include "ui_toolkit/tables/column_layout.h"

#include <string>
#include <vector>

namespace valnor {

// The columns as fit_print_widths and print_line_width take them: each column's print width,
// whether it fits itself to the room left, the most characters of its texts, one count per
// column in widest (none given: no text looked at), and its heading's.
std::vector<Print_column_width> print_columns(const std::vector<Column_layout>& layouts,
                                              const std::vector<int>& widest = {});

// The characters of the longer of the column's two heading lines, each printed on a line of its
// own.
int print_heading_chars(const Column_layout& layout);

// How the column's cells are fitted into the width: aligned as on screen (left, centred when
// the column has no alignment, else right), cut with "..." in a column that fits itself,
// filled with "$" in a fixed one.
Print_cell_format print_cell_format(const Column_layout& layout, int width);

}  // namespace valnor
