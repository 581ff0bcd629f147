#include "printing/print_cell_format.h"

#include "core/utf_convert.h"

namespace valnor {

namespace {

// The first n code points of the text, or fewer: up to the end of the last word among them
// that is whole, without the spaces after it. When the first word is already cut, all n.
std::string leading_whole_words(int n, std::string_view text) {
  const std::string_view leading = text.substr(0, char_length_of_leading_ucs_code_points(n, text));
  std::string_view kept = leading;
  if (leading.size() < text.size() && text[leading.size()] != ' ') kept = kept.substr(0, kept.find_last_of(' ') + 1);
  kept = kept.substr(0, kept.find_last_not_of(' ') + 1);
  return std::string(kept.empty() ? leading : kept);
}

}  // namespace

std::string format_print_cell(const Print_cell_format& format, std::string_view text) {
  const int width = format.width < 0 ? 0 : format.width;
  const auto characters = static_cast<int>(ucs_length(text));
  if (characters > width) {
    if (!format.cut) return std::string(static_cast<std::size_t>(width), '$');
    if (width < 7) return leading_ucs_code_points(width, text);
    if (!format.whole_words) return leading_ucs_code_points(width - 3, text) + "...";
    // Fewer words than the width holds: aligned as a text that fits.
    return format_print_cell(format, leading_whole_words(width - 3, text) + "...");
  }
  const auto padding = static_cast<std::size_t>(width - characters);
  switch (format.alignment) {
    case Print_cell_format::left:
      return std::string(text) + std::string(padding, ' ');
    case Print_cell_format::centre:
      return std::string(padding / 2, ' ') + std::string(text) + std::string(padding - padding / 2, ' ');
    case Print_cell_format::right:
      return std::string(padding, ' ') + std::string(text);
    default:
      return {};
  }
}

}  // namespace valnor
