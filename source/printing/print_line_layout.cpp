#include "printing/print_line_layout.h"

#include "core/checks.h"

#include <stdexcept>

namespace valnor {

namespace {
constexpr int narrowest_fitting_column = 5;
}

std::vector<int> fit_print_widths(const std::vector<Print_column_width>& columns, int line_width) {
  std::vector<int> widths;
  int fixed = columns.empty() ? 0 : 2 * (static_cast<int>(columns.size()) - 1);
  int fitting = 0;
  int fitting_width = 0;
  for (const Print_column_width& column : columns) {
    widths.push_back(column.width);
    if (column.fits_line) {
      ++fitting;
      fitting_width += column.width;
    } else {
      fixed += column.width;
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
