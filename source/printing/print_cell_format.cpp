#include "printing/print_cell_format.h"

#include "core/utf_convert.h"

namespace valnor {

std::string format_print_cell(const Print_cell_format& format, std::string_view text) {
  const int width = format.width < 0 ? 0 : format.width;
  const auto characters = static_cast<int>(ucs_length(text));
  if (characters > width) {
    if (!format.cut) return std::string(static_cast<std::size_t>(width), '$');
    if (width >= 7) return leading_ucs_code_points(width - 3, text) + "...";
    return leading_ucs_code_points(width, text);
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
