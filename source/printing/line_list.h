#pragma once
// Lines of a fixed-pitch printout being laid out, counted in UTF-16 units: text folded to a
// width, and amounts set to end at a column.

#include <string>
#include <string_view>
#include <vector>

namespace valnor {

using Line_list = std::vector<std::u16string>;

// Appends the text's lines (line ends of any kind, control characters dropped, blanks
// trimmed), each folded to at most line_length units: at the last blank that leaves at most
// line_length units before it, which goes, or else by a hard cut that never parts the two
// halves of a character outside the Basic Multilingual Plane. An empty text appends one empty
// line; an empty line inside a text appends none. line_length must be above 0.
void line_fold(Line_list& lines, std::string_view text, int line_length);

void add_empty_line(Line_list& lines);

// Appends to the last line, adding one first when there is none.
void append_text(Line_list& lines, std::u16string_view text);

// The same, padded first with blanks so that the text ends at the column; a line already too
// long for that gets the text directly after it.
void append_right_aligned(Line_list& lines, std::u16string_view text, int column);

}  // namespace valnor
