#include "core/wrapped_lines.h"

#include "core/text_cleaning.h"
#include "core/utf_convert.h"

namespace valnor {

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
        result.push_back(utf16_to_utf8(std::u16string_view(rest).substr(0, wrapped_line_width)));
        rest.erase(0, wrapped_line_width);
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
