#pragma once
// The account selection window, as the account fields and the views open it.

#include "talvero_gui/selection/account_selection_table.h"

#include <string>

namespace valnor {

// Runs the window modally over the chart with the style, the cursor on the highlighted
// account or the first one after it. Returns the chosen account; unset when the user
// cancelled.
Account_number select_account(const std::string& title, const Account_selection_options& options);

}  // namespace valnor
