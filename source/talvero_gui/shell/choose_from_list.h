#pragma once
// Asks the user to pick one text from a list, in a modal selection window of one column.

#include "talvero_gui/shell/simple_selection_table.h"

#include <string>
#include <vector>

namespace valnor {

// The question is the window's title. The cursor starts on the options' start row (the first
// when it lies outside the list), which "OK (Enter)" chooses at once. Returns the chosen
// text, or "" when the user cancels.
std::string choose_from_list_with_options(const std::string& question, const Simple_selection_options& options);

// The same from the first text on, without type-ahead.
std::string choose_from_list(const std::string& question, const std::vector<std::string>& texts);

}  // namespace valnor
