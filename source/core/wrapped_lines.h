#pragma once
// A typed text as lines of at most 80 characters, for a printout in a fixed-width font.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {

inline constexpr std::size_t wrapped_line_width = 80;

// The text's lines, cleaned as sanitize_lines cleans them; an empty line stays an empty line.
// A longer line breaks at the last blank within the first 81 UTF-16 units, which is dropped,
// or, without such a blank, after 80 units (79 when the 80th is the first half of a
// character that takes two).
std::vector<std::string> wrap_lines(std::string_view text);

// Each line followed by "\n".
void write_lines(std::ostream& stream, const std::vector<std::string>& lines);

}  // namespace valnor
