#pragma once
// Books named in a Danish sentence: each name in quotes, the last two joined by "og".

#include <string>
#include <vector>

namespace valnor {

// "\"A\"", "\"A\" og \"B\"", "\"A\", \"B\" og \"C\""; empty for no names.
std::string quoted_book_names(const std::vector<std::string>& names);

}  // namespace valnor
