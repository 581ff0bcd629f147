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

// What a fitting column can narrow to without cutting its heading.
int heading_width(const Print_column_width& column) { return std::max(narrowest_fitting_column, column.heading); }

// The separators, the fixed columns and the narrowest the fitting columns can be: with the
// texts held, no heading cut.
int narrowest_line(const std::vector<Print_column_width>& columns, bool holding_texts) {
  int line = columns.empty() ? 0 : 2 * (static_cast<int>(columns.size()) - 1);
  for (const Print_column_width& column : columns) {
    if (!column.fits_line)
      line += starting_width(column, holding_texts);
    else
      line += holding_texts ? heading_width(column) : narrowest_fitting_column;
  }
  return line;
}

// Takes a character at a time from each fitting column in turn that is wider than its
// narrowest, until diff is 0 or none is.
void narrow_fitting_columns(const std::vector<Print_column_width>& columns, std::vector<int>& widths, int& diff,
                            int (*narrowest)(const Print_column_width&)) {
  bool reduced = true;
  while (diff < 0 && reduced) {
    reduced = false;
    for (std::size_t i = 0; i < columns.size() && diff < 0; ++i)
      if (columns[i].fits_line && widths[i] > narrowest(columns[i])) {
        --widths[i];
        ++diff;
        reduced = true;
      }
  }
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
  narrow_fitting_columns(columns, widths, diff, heading_width);
  narrow_fitting_columns(columns, widths, diff, [](const Print_column_width&) { return narrowest_fitting_column; });
  check_postcondition(diff == 0, "print", "diff == 0");
  return widths;
}

std::vector<bool> giving_way(const std::vector<Print_column_width>& columns, const std::vector<int>& widths) {
  const bool widened = std::any_of(columns.begin(), columns.end(), [](const Print_column_width& column) {
    return !column.fits_line && column.widest > column.width;
  });
  std::vector<bool> giving;
  for (std::size_t i = 0; i < columns.size(); ++i)
    giving.push_back(widened && columns[i].fits_line && i < widths.size() && widths[i] < columns[i].width);
  return giving;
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
