#include "core/row_source.h"

#include "core/utf_convert.h"

#include <utility>

namespace valnor {

std::string Row_source::widest_text(int) const { return {}; }

std::string longest_cell_text(const Row_source& source, int column) {
  std::string longest;
  std::size_t longest_length = 0;
  for (int row = 0; row < source.row_count(); ++row) {
    std::string text = source.cell(row, column).text;
    const std::size_t length = ucs_length(text);
    if (length > longest_length) {
      longest = std::move(text);
      longest_length = length;
    }
  }
  return longest;
}

}  // namespace valnor
