#include "core/wrapped_lines.h"

#include "core/text_cleaning.h"
#include "core/utf_convert.h"

namespace valnor {

namespace {

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

std::vector<std::string> wrap_lines(std::string_view text) {
  std::vector<std::string> result;
  for (const std::string& line : sanitize_lines(text)) {
    if (line.empty()) {
      result.emplace_back();
      continue;
    }
    std::u16string rest = utf8_to_utf16(line);
    while (rest.size() > wrapped_line_width) {
      std::size_t blank = wrapped_line_width;
      while (blank > 0 && rest[blank] != u' ') --blank;
      if (blank > 0) {
        result.push_back(utf16_to_utf8(std::u16string_view(rest).substr(0, blank)));
        rest.erase(0, blank + 1);
      } else {
        // A character outside the first plane takes two units; the cut goes before it
        // rather than between them, which would leave two halves that are no characters.
        std::size_t cut = wrapped_line_width;
        if (is_high_surrogate(rest[cut - 1])) --cut;
        result.push_back(utf16_to_utf8(std::u16string_view(rest).substr(0, cut)));
        rest.erase(0, cut);
      }
    }
    if (!rest.empty()) result.push_back(utf16_to_utf8(rest));
  }
  return result;
}

void write_lines(std::ostream& stream, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) stream << line << '\n';
}

}  // namespace valnor
