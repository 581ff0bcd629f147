#pragma once
// How one column of a table looks and is edited: its heading, alignment, widths on screen and
// on paper, and the editor that turns typed text into cells.

#include <FL/Enumerations.H>

#include <string>

namespace valnor {

class Generic_input_field;

struct Column_layout {
  // The width in characters as the table was given it; negative for a column that fits itself
  // to the room left.
  int width = 0;
  // The heading on screen: the top part over the bottom part, or the one that is not empty.
  std::string heading;
  std::string top;
  std::string bottom;
  // The heading on one line, as "Kopiér alt" writes it: "moms-" over "kode" is "momskode",
  // "sum" over "fra" is "sum fra".
  std::string one_line_heading;
  Fl_Align alignment = FL_ALIGN_CENTER;
  // Characters on paper, where printing starts from.
  int print_width = 17;
  // Printing may widen or narrow the column to fill the line.
  bool auto_fit = false;
  // Of a column that fits itself: its texts show and print whole, as posting stamps must.
  bool whole_texts = false;
  // Not owned; null for a column that cannot be edited.
  Generic_input_field* editor = nullptr;
  int pixel_width = 117;
  // Both heading parts are there, so the heading takes two lines.
  bool two_line = false;
};

// A pixel width below 10 is raised to 10.
Column_layout make_column_layout(const std::string& top, const std::string& bottom, Fl_Align alignment, int width,
                                 Generic_input_field* editor, int pixel_width);

}  // namespace valnor
