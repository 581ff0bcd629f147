#pragma once
// A block of lines set in one standard PDF font at a place on the page.

#include <string>

#include "printing/line_list.h"
#include "printing/pdf_printer.h"

namespace valnor {

struct Text_font {
  // One of the standard fonts Pdf_printer knows: "Courier", "Courier-Bold", ...
  std::string name;
  // Points.
  double size = 12;
  // Lines stand size × line_factor apart.
  double line_factor = 1.2;
  // A character of the fixed-pitch Courier fonts is this part of the size wide.
  static constexpr double width_factor = 0.6;

  // The whole characters that fit a width of so many millimetres.
  int characters_per_line(double width_mm) const;
  // The whole lines that fit a height of so many millimetres.
  int lines_per_height(double height_mm) const;
};

// Positions in millimetres from the left and bottom edges of the page: the text starts one
// line below (x, y).
struct Text_block {
  Line_list lines;
  Text_font font;
  double x_mm = 0;
  double y_mm = 0;
  double width_mm = 0;
  double height_mm = 0;

  int line_capacity() const { return font.lines_per_height(height_mm); }
};

// Writes every line of the block, whatever its height, into the open page's content.
void render_text_block(const Text_block& block, Pdf_printer& printer);

}  // namespace valnor
