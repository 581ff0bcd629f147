/*
 * Implements the template language. apply_conditionals removes or unwraps conditional blocks,
 * substitute_placeholders then puts values in for "<key>" placeholders, and the line and text
 * processors run the two in that order. The placeholder pass records positions in the template's
 * text before building the result, so inserted values are never searched again.
 */
#include "talvero_engine/invoicing/template_language.h"

#include <algorithm>

namespace valnor {

namespace {

constexpr std::string_view line_mark = "\\n";

bool has_value(const Key_values& data, const std::string& key) {
  const auto found = data.find(key);
  // A key present with an empty value counts as absent, so its block is removed.
  return found != data.end() && !found->second.empty();
}

struct Replacement {
  std::size_t position;
  std::size_t length;
  const std::string* value;
};

bool overlaps(const std::vector<Replacement>& chosen, std::size_t position, std::size_t length) {
  return std::any_of(chosen.begin(), chosen.end(), [&](const Replacement& other) {
    // Treats both spans as half-open ranges [position, position + length) and reports whether they
    // intersect.
    return position < other.position + other.length && other.position < position + length;
  });
}

}  // namespace

std::optional<Conditional_block> find_conditional_block(std::string_view text) {
  const std::size_t open = text.find("<??");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t key_end = text.find("!!>", open + 3);
  if (key_end == std::string_view::npos) return std::nullopt;
  Conditional_block block;
  block.key = text.substr(open + 3, key_end - open - 3);
  block.open_position = open;
  block.open_length = key_end + 3 - open;
  // Written "?\?>" so that the two question marks cannot form a trigraph.
  const std::string close_tag = "<!!" + block.key + "?\?>";
  const std::size_t close = text.find(close_tag, key_end + 3);
  // Without a closing tag, close_length stays 0, so erasing at close_position later removes
  // nothing.
  if (close == std::string_view::npos) {
    block.close_position = text.size();
    block.length = text.size() - open;
  } else {
    block.close_position = close;
    block.close_length = close_tag.size();
    block.length = close + close_tag.size() - open;
  }
  return block;
}

std::string apply_conditionals(std::string text, const Key_values& data) {
  while (const std::optional<Conditional_block> block = find_conditional_block(text)) {
    if (has_value(data, block->key)) {
      // The close tag lies after the open tag, so it is erased first. Erasing the open tag first
      // would shift the close tag's recorded position.
      text.erase(block->close_position, block->close_length);
      text.erase(block->open_position, block->open_length);
    } else {
      text.erase(block->open_position, block->length);
    }
  }
  return text;
}

std::string substitute_placeholders(std::string_view text, const Key_values& data) {
  // Positions in the template's text only; in key order, the first placeholder of a key that
  // no earlier key's placeholder overlaps.
  std::vector<Replacement> chosen;
  for (const auto& [key, value] : data) {
    const std::string placeholder = "<" + key + ">";
    // When a match overlaps an earlier key's chosen span, the next occurrence of this key is
    // tried. At most one occurrence per key is taken.
    for (std::size_t at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, at + 1)) {
      if (overlaps(chosen, at, placeholder.size())) continue;
      chosen.push_back({at, placeholder.size(), &value});
      break;
    }
  }
  std::sort(chosen.begin(), chosen.end(),
            [](const Replacement& a, const Replacement& b) { return a.position < b.position; });
  std::string result;
  std::size_t copied = 0;
  for (const Replacement& replacement : chosen) {
    result.append(text.substr(copied, replacement.position - copied));
    result += *replacement.value;
    copied = replacement.position + replacement.length;
  }
  result.append(text.substr(copied));
  return result;
}

std::vector<std::string> process_template_lines(const std::vector<std::string>& lines, const Key_values& data) {
  std::vector<std::string> processed;
  processed.reserve(lines.size());
  for (const std::string& line : lines) {
    std::string kept = apply_conditionals(line, data);
    if (!kept.empty() || line.empty()) processed.push_back(substitute_placeholders(kept, data));
  }
  return processed;
}

std::string process_template_text(std::string_view text, const Key_values& data) {
  return substitute_placeholders(apply_conditionals(std::string(text), data), data);
}

std::vector<std::string> split_at_line_marks(std::string_view text) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    const std::size_t mark = text.find(line_mark);
    // When no mark is found, substr with npos takes the rest of the text. "a\\nb" gives "a" and
    // "b", while "a\\n" gives only "a" because the loop stops on the empty rest.
    pieces.emplace_back(text.substr(0, mark));
    if (mark == std::string_view::npos) break;
    text.remove_prefix(mark + line_mark.size());
  }
  return pieces;
}

}  // namespace valnor
