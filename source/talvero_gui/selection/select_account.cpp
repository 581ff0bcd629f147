/*
 * Runs the account selection window modally and returns the account it writes into a local result.
 */
#include "talvero_gui/selection/select_account.h"

#include "core/logging.h"
#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/windows/modal_run.h"

namespace valnor {

namespace {

void run_account_selection_window(const std::string& title, const Account_selection_options& options,
                                  Account_number* result) {
  // The scope opens before the window is built and closes after run_modal returns, bracketing the
  // whole modal run.
  Modal_scope scope;
  Selection_window<Account_selection_table> window(title, options, result, Print_option{});
  run_modal(window);
}

}  // namespace

Account_number select_account(const std::string& title, const Account_selection_options& options) {
  // The result starts unset, so it stays unset when the window writes nothing, as on cancel.
  Account_number result;
  run_account_selection_window(title, options, &result);
  logging::log_debug() << "Select_account: returned account number was " << result;
  return result;
}

}  // namespace valnor
