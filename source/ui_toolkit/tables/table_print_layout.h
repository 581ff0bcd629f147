#pragma once
// How a table's columns share a printed line: their widths in characters and how each cell
// is fitted into its width.

#include "printing/print_cell_format.h"
#include "ui_toolkit/tables/column_layout.h"

#include <string>
#include <vector>

namespace valnor {

// Between two cells of a printed line.
inline constexpr const char* print_column_separator = "  ";

// Each column starts from its print width. When some columns fit themselves to the line, they
// widen or narrow (none below 5 characters), one character at a time in column order, until
// the line is exactly line_width characters with the separators. Throws std::runtime_error
// "Intern fejl: kan ikke reducere feltbredde tilstrækkeligt" when the fixed columns leave
// less than 5 characters for each of them.
std::vector<int> print_widths(const std::vector<Column_layout>& layouts, int line_width);

// How the column's cells are fitted into the width: aligned as on screen (left, centred when
// the column has no alignment, else right), cut with "..." in a column that fits itself,
// filled with "$" in a fixed one.
Print_cell_format print_cell_format(const Column_layout& layout, int width);

// The cells joined by the separator, each fitted to its column.
std::string print_line(const std::vector<Print_cell_format>& formats, const std::vector<std::string>& cells);

}  // namespace valnor
