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
  // The most characters of a text the column holds, its heading's included; 0 where the texts
  // were not looked at. A column that does not fit the line widens to it, so that an amount is
  // printed whole, never as '$'.
  int widest = 0;
  // The characters of the heading's longer line: no column narrows further while it can help it.
  int heading = 0;
  // Of a column that fits the line: its texts print whole, as posting stamps must.
  bool whole = false;
};

// Every column gets what it needs: a fixed column its width, or its widest text where that is
// more; a column whose texts print whole, its widest text; and the columns that fit the line
// share the rest, each taking its widest text where the line has room for all, the room left
// over going to them one character at a time in column order. Where the line is too short for
// their texts, the fixed columns first give up their blank beyond their widest text and their
// heading, one character at a time in turn; then the fitting columns that need least keep
// their texts whole while the others share the rest, none narrower than its heading, nor than
// its widest text or 25 characters, whichever is less; and only where the line leaves no other
// way, down to 5 characters. The result is exactly line_width characters with the separators
// when any column fits the line. Throws std::runtime_error "Intern fejl: kan ikke reducere
// feltbredde tilstrækkeligt" when the columns as laid out leave less than 5 characters for each
// fitting one.
std::vector<int> fit_print_widths(const std::vector<Print_column_width>& columns, int line_width);

// The line the columns need: line_width, or wider by what they need beyond it: the fixed
// columns their widest texts, whole texts theirs, and the other fitting columns their floors as
// fit_print_widths gives them. Columns laid out too wide for the line before any text is looked
// at are left for fit_print_widths to refuse.
int print_line_width(const std::vector<Print_column_width>& columns, int line_width);

// Of each column fitted to the widths: whether it gives way, narrower than its widest text.
// Such a column cuts its texts after whole words.
std::vector<bool> giving_way(const std::vector<Print_column_width>& columns, const std::vector<int>& widths);

// The cells joined by the separator, each fitted to its column.
std::string print_line(const std::vector<Print_cell_format>& formats, const std::vector<std::string>& cells);

}  // namespace valnor
