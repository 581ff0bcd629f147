#pragma once
// How the columns of a printed table share a line: their widths in characters, and a row's
// cells fitted into them.

#include "printing/print_cell_format.h"

#include <string>
#include <vector>

namespace valnor {

// Between two cells of a printed line.
inline constexpr const char* print_column_separator = "  ";

struct Print_column_width {
  // Characters on paper, where the fitting starts from.
  int width = 0;
  // The column may widen or narrow to fill the line.
  bool fits_line = false;
  // The most characters of a text the column holds, its heading's included: a column that
  // does not fit the line widens to it, so that an amount is printed whole, never as '$'.
  int widest = 0;
  // The characters of the heading's longer line: a column that fits the line narrows no further
  // while it can help it.
  int heading = 0;
};

// Each column starts from its width, one that does not fit the line from its widest text when
// that is wider. When some columns fit themselves to the line, they widen or narrow one
// character at a time in column order until the line is exactly line_width characters with
// the separators: none narrower than its heading, and only where the line leaves no other way,
// down to 5 characters. Throws std::runtime_error "Intern fejl: kan ikke reducere feltbredde
// tilstrækkeligt" when the fixed columns leave less than 5 characters for each of them.
std::vector<int> fit_print_widths(const std::vector<Print_column_width>& columns, int line_width);

// The line the columns need: line_width, or wider by what the fixed columns have grown to hold
// their texts beyond the room the fitting columns can give up without cutting their headings.
// Columns laid out too wide for the line before any text is looked at are left for
// fit_print_widths to refuse.
int print_line_width(const std::vector<Print_column_width>& columns, int line_width);

// Of each column fitted to the widths: whether it gives way, narrower than its own width while
// a fixed column has widened to hold its texts. Such a column cuts its texts after whole words.
std::vector<bool> giving_way(const std::vector<Print_column_width>& columns, const std::vector<int>& widths);

// The cells joined by the separator, each fitted to its column.
std::string print_line(const std::vector<Print_cell_format>& formats, const std::vector<std::string>& cells);

}  // namespace valnor
