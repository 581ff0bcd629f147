/*
 * Gives Row_source its default column widths: each virtual hands off to a free function that asks
 * every cell of the column and feeds each text to an accumulator that keeps the best seen so far.
 */
#include "core/row_source.h"

#include "core/text_measure.h"
#include "core/utf_convert.h"

namespace valnor {

std::string Row_source::widest_text(int column) const { return longest_cell_text(*this, column); }

std::string Row_source::widest_drawn_text(int column, Text_measure& measure) const {
  return widest_drawn_cell_text(*this, column, measure);
}

std::string longest_cell_text(const Row_source& source, int column) {
  Longest_text longest;
  for (int row = 0; row < source.row_count(); ++row) longest.add(source.cell(row, column).text);
  return longest.text();
}

std::string widest_drawn_cell_text(const Row_source& source, int column, Text_measure& measure) {
  Widest_text widest(measure);
  for (int row = 0; row < source.row_count(); ++row) widest.add(source.cell(row, column).text);
  return widest.text();
}

void Longest_text::add(std::string_view text) {
  const std::size_t length = ucs_length(text);
  // The strict comparison keeps the first of equal texts, and since length_ starts at 0 a column
  // of empty cells gives the empty text.
  if (length <= length_) return;
  longest_ = text;
  length_ = length;
}

void Widest_text::add(std::string_view text) {
  const double width = measure_.width(text);
  if (width <= width_) return;
  widest_ = text;
  width_ = width;
}

}  // namespace valnor
