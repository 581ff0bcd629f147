/*
 * Sizes text in the fixed-pitch font and writes a block's UTF-16 lines into the page as one PDF
 * text object.
 */
#include "printing/text_block.h"

#include "core/utf_convert.h"

namespace valnor {

int Text_font::characters_per_line(double width_mm) const {
  // Truncates toward zero: 120 points at size 10 hold 120 / 10 / 0.6 = 20 characters.
  return static_cast<int>(mm_to_points(width_mm) / size / width_factor);
}

int Text_font::lines_per_height(double height_mm) const {
  return static_cast<int>(mm_to_points(height_mm) / size / line_factor);
}

void render_text_block(const Text_block& block, Pdf_printer& printer) {
  printer.begin_text(block.font.name, block.font.size, block.font.line_factor, mm_to_points(block.x_mm),
                     mm_to_points(block.y_mm));
  for (const std::u16string& line : block.lines) printer.line_out(utf16_to_utf8(line));
  printer.end_text();
}

}  // namespace valnor
