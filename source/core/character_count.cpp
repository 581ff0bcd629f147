/*
 * Measures a text by the code points in its longest line, with lines split at each '\n'.
 */
#include "core/character_count.h"

#include "core/utf_convert.h"

#include <algorithm>

namespace valnor {

double Character_count::width(std::string_view text) {
  std::size_t longest = 0;
  // The test is start <= size so that a last line, even an empty one after a trailing '\n', is
  // measured too.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    longest = std::max(longest, ucs_length(text.substr(start, end - start)));
    start = end + 1;
  }
  return static_cast<double>(longest);
}

}  // namespace valnor
