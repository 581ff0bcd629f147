#include "printing/print_line_layout.h"

#include "core/checks.h"

#include <algorithm>
#include <stdexcept>

namespace valnor {

namespace {

constexpr int narrowest_fitting_column = 5;

int starting_width(const Print_column_width& column, bool holding_texts) {
  return holding_texts && !column.fits_line ? std::max(column.width, column.widest) : column.width;
}

// The separators, the fixed columns and the narrowest the fitting columns can be.
int narrowest_line(const std::vector<Print_column_width>& columns, bool holding_texts) {
  int line = columns.empty() ? 0 : 2 * (static_cast<int>(columns.size()) - 1);
  for (const Print_column_width& column : columns)
    line += column.fits_line ? narrowest_fitting_column : starting_width(column, holding_texts);
  return line;
}

}  // namespace

int print_line_width(const std::vector<Print_column_width>& columns, int line_width) {
  if (narrowest_line(columns, false) > line_width) return line_width;
  return std::max(line_width, narrowest_line(columns, true));
}

std::vector<int> fit_print_widths(const std::vector<Print_column_width>& columns, int line_width) {
  std::vector<int> widths;
  int fixed = columns.empty() ? 0 : 2 * (static_cast<int>(columns.size()) - 1);
  int fitting = 0;
  int fitting_width = 0;
  for (const Print_column_width& column : columns) {
    widths.push_back(starting_width(column, true));
    if (column.fits_line) {
      ++fitting;
      fitting_width += column.width;
    } else {
      fixed += widths.back();
    }
  }
  if (line_width < fixed + narrowest_fitting_column * fitting)
    throw std::runtime_error("Intern fejl: kan ikke reducere feltbredde tilstrækkeligt");
  if (fitting == 0) return widths;

  int diff = line_width - fitting_width - fixed;
  while (diff > 0)
    for (std::size_t i = 0; i < columns.size() && diff > 0; ++i)
      if (columns[i].fits_line) {
        ++widths[i];
        --diff;
      }
  while (diff < 0) {
    bool reduced = false;
    for (std::size_t i = 0; i < columns.size() && diff < 0; ++i)
      if (columns[i].fits_line && widths[i] > narrowest_fitting_column) {
        --widths[i];
        ++diff;
        reduced = true;
      }
    check_postcondition(diff == 0 || reduced, "print", "diff == 0 || reduced");
  }
  return widths;
}

std::string print_line(const std::vector<Print_cell_format>& formats, const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < formats.size() && i < cells.size(); ++i) {
    if (i > 0) line += print_column_separator;
    line += format_print_cell(formats[i], cells[i]);
  }
  return line;
}

}  // namespace valnor
