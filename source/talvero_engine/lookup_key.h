#pragma once
// The key under which names and shortcuts are looked up: what a user means, not how it was typed.

#include <string>
#include <string_view>

namespace valnor {

// Blanks (space, TAB) trimmed at both ends, then Danish lower case, so that "Bank", " bank" and
// "BANK" share one key and "Æ" matches "æ".
std::string locase_key(std::string_view text);

}  // namespace valnor
