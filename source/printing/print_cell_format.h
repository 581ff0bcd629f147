#pragma once
// Fitting one text into a column of fixed width, for table printouts and page headings.

#include <string>
#include <string_view>

namespace valnor {

struct Print_cell_format {
  enum Alignment { left = 0, centre = 1, right = 2 };

  int width = 0;  // in characters
  int alignment = left;
  // A text too long is cut and ends in "..."; without it the cell is filled with '$' instead,
  // so that a number never shows cut off.
  bool cut = false;
  // A text cut so keeps whole words only before the "...", unless not even its first word fits.
  bool whole_words = false;
};

// The text padded with spaces to the width as aligned. Widths count UTF-8 characters. An
// alignment outside the three gives an empty text.
std::string format_print_cell(const Print_cell_format& format, std::string_view text);

}  // namespace valnor
