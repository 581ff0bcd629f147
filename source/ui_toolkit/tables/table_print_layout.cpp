#include "ui_toolkit/tables/table_print_layout.h"

#include "core/checks.h"

#include <stdexcept>

namespace valnor {

namespace {
constexpr int narrowest_fitting_column = 5;
}

std::vector<int> print_widths(const std::vector<Column_layout>& layouts, int line_width) {
  std::vector<int> widths;
  int fixed = layouts.empty() ? 0 : 2 * (static_cast<int>(layouts.size()) - 1);
  int fitting = 0;
  int fitting_width = 0;
  for (const Column_layout& layout : layouts) {
    widths.push_back(layout.print_width);
    if (layout.auto_fit) {
      ++fitting;
      fitting_width += layout.print_width;
    } else {
      fixed += layout.print_width;
    }
  }
  if (line_width < fixed + narrowest_fitting_column * fitting)
    throw std::runtime_error("Intern fejl: kan ikke reducere feltbredde tilstrækkeligt");
  if (fitting == 0) return widths;

  int diff = line_width - fitting_width - fixed;
  while (diff > 0)
    for (std::size_t i = 0; i < layouts.size() && diff > 0; ++i)
      if (layouts[i].auto_fit) {
        ++widths[i];
        --diff;
      }
  while (diff < 0) {
    bool reduced = false;
    for (std::size_t i = 0; i < layouts.size() && diff < 0; ++i)
      if (layouts[i].auto_fit && widths[i] > narrowest_fitting_column) {
        --widths[i];
        ++diff;
        reduced = true;
      }
    check_postcondition(diff == 0 || reduced, "print", "diff == 0 || reduced");
  }
  return widths;
}

Print_cell_format print_cell_format(const Column_layout& layout, int width) {
  const int alignment = layout.alignment == FL_ALIGN_LEFT   ? Print_cell_format::left
                        : layout.alignment == FL_ALIGN_CENTER ? Print_cell_format::centre
                                                              : Print_cell_format::right;
  return {width, alignment, layout.auto_fit};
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
