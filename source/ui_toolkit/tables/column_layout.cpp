/*
 * Builds a column's layout from its two heading parts and its width in characters, deriving the
 * screen heading, the one-line heading, the print width and auto-fitting from the width's sign.
 */
#include "ui_toolkit/tables/column_layout.h"

#include <algorithm>
#include <cstdlib>

namespace valnor {

namespace {

// An empty part leaves the other as it is; otherwise a trailing hyphen is dropped with no space.
std::string one_line(const std::string& top, const std::string& bottom) {
  if (top.empty()) return bottom;
  if (bottom.empty()) return top;
  if (top.back() == '-') return top.substr(0, top.size() - 1) + bottom;
  return top + " " + bottom;
}

}  // namespace

Column_layout make_column_layout(const std::string& top, const std::string& bottom, Fl_Align alignment, int width,
                                 Generic_input_field* editor, int pixel_width) {
  Column_layout layout;
  layout.width = width;
  layout.two_line = !top.empty() && !bottom.empty();
  layout.heading = layout.two_line ? top + "\n" + bottom : (top.empty() ? bottom : top);
  layout.top = top;
  layout.bottom = bottom;
  layout.one_line_heading = one_line(top, bottom);
  layout.alignment = alignment;
  layout.print_width = std::abs(width);
  // A width of -20 prints 20 characters and fits itself; 20 prints 20 and stays.
  layout.auto_fit = width < 0;
  layout.editor = editor;
  layout.pixel_width = std::max(pixel_width, 10);
  return layout;
}

}  // namespace valnor
