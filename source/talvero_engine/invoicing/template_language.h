#pragma once
// The small language of the invoice template texts: placeholders "<key>" that take a value,
// conditional blocks "<??key!!>...<!!key??>" kept only for a key with a value, and the line
// mark "\n" written as a backslash and the letter n.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_value_file.h"

namespace valnor {

// Where the first conditional block of a text lies.
struct Conditional_block {
  std::string key;
  // "<??key!!>".
  std::size_t open_position = 0;
  std::size_t open_length = 0;
  // "<!!key??>"; length 0 when the closing tag is missing and the block runs to the end.
  std::size_t close_position = 0;
  std::size_t close_length = 0;
  // From the opening tag through the closing tag, or to the end of the text.
  std::size_t length = 0;
};

// The block of the first "<??"; none when there is no "<??", or no "!!>" after it.
std::optional<Conditional_block> find_conditional_block(std::string_view text);

// Block by block from the start of the text, so a block inside a kept block is handled after
// it: a key with a non-empty value keeps the text between the tags, any other key loses the
// block (to the end of the text without a closing tag). The tags always go. A "<??" without
// "!!>" ends the work, and it and all after it stay.
std::string apply_conditionals(std::string text, const Key_values& data);

// The first placeholder of each key of the data becomes its value; placeholders of keys the
// data lacks, and further ones of the same key, stay. Only the template's own text is
// searched, so a value that holds "<side>" or "<??" is printed as it is.
std::string substitute_placeholders(std::string_view text, const Key_values& data);

// The conditionals of each line, then its placeholders. A line that a removed block leaves
// empty is dropped; an empty line of the template stays.
std::vector<std::string> process_template_lines(const std::vector<std::string>& lines, const Key_values& data);
std::string process_template_text(std::string_view text, const Key_values& data);

// The pieces between line marks, untrimmed; none for an empty text, and a mark at the very
// end starts no further piece.
std::vector<std::string> split_at_line_marks(std::string_view text);

}  // namespace valnor
