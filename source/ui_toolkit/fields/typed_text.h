#pragma once
// What a key press types.

#include <string_view>

namespace valnor {

// True when the UTF-8 text holds a character of the private-use area U+E000 to U+F8FF, which
// keyboards send for keys that type nothing (arrow keys on some systems give U+F700 and up).
bool contains_private_use_character(std::string_view text);

}  // namespace valnor
