/*
 * Joins book names into a Danish list.
 */
#include "talvero_engine/book/quoted_book_names.h"

namespace valnor {

std::string quoted_book_names(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t index = 0; index < names.size(); ++index) {
    // For three names, index 1 is preceded by ", " and index 2, the last, by " og ".
    if (index > 0) text += index + 1 == names.size() ? " og " : ", ";
    text += "\"" + names[index] + "\"";
  }
  return text;
}

}  // namespace valnor
