/*
 * Folds UTF-8 text into a list of UTF-16 lines of at most a given width and adds text at the end
 * of the last line, either directly or padded so that it ends at a column. line_fold turns each
 * line from sanitize_lines into UTF-16 and cuts the first pieces off it until the rest fits.
 * Widths count UTF-16 units, so a character outside the Basic Multilingual Plane takes two.
 */
#include "printing/line_list.h"

#include "core/checks.h"
#include "core/text_cleaning.h"
#include "core/utf_convert.h"

#include <utility>

namespace valnor {

namespace {

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The units of the line's first piece, and whether a blank after them goes too.
std::pair<std::size_t, bool> first_piece(const std::u16string& line, std::size_t length) {
  // The loop starts at line[length], which exists because the caller only asks while the line is
  // longer than length; position 0 is never tried, so a blank at the very start gives no empty
  // piece. With length 10, "abcd efghijkl" finds the blank at 4 and gives "abcd", then drops five
  // units.
  for (std::size_t position = length; position >= 1; --position)
    if (line[position] == u' ') return {position, true};
  // A hard cut between a high surrogate and its low half would split a character, so the piece
  // ends one unit earlier.
  if (length > 1 && is_high_surrogate(line[length - 1])) return {length - 1, false};
  return {length, false};
}

}  // namespace

void line_fold(Line_list& lines, std::string_view text, int line_length) {
  check_precondition(line_length > 0, "line_fold", "line_length > 0");
  if (text.empty()) {
    add_empty_line(lines);
    return;
  }
  const auto length = static_cast<std::size_t>(line_length);
  for (const std::string& clean_line : sanitize_lines(text)) {
    std::u16string line = utf8_to_utf16(clean_line);
    while (line.size() > length) {
      const auto [piece, blank] = first_piece(line, length);
      lines.push_back(line.substr(0, piece));
      line.erase(0, piece + (blank ? 1 : 0));
    }
    if (!line.empty()) lines.push_back(std::move(line));
  }
}

void add_empty_line(Line_list& lines) { lines.emplace_back(); }

void append_text(Line_list& lines, std::u16string_view text) {
  if (lines.empty()) add_empty_line(lines);
  lines.back() += text;
}

// With a last line of 5 units, a 3-unit text and column 12, end is 8, so 4 blanks come first and
// the text ends at column 12.
void append_right_aligned(Line_list& lines, std::u16string_view text, int column) {
  if (lines.empty()) add_empty_line(lines);
  const std::size_t end = lines.back().size() + text.size();
  if (column > 0 && end < static_cast<std::size_t>(column))
    lines.back().append(static_cast<std::size_t>(column) - end, u' ');
  lines.back() += text;
}

}  // namespace valnor
