#pragma once
// Asks the user to pick one text from a list, in a modal selection window.

#include <string>
#include <vector>

namespace valnor {

// The question is the window's title; typing a letter finds the first text that starts with
// it. Returns the chosen text, or "" when the user cancels.
std::string choose_from_list(const std::string& question, const std::vector<std::string>& texts);

}  // namespace valnor
