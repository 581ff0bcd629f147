/*
 * Runs a modal selection window of one column and returns the text the window wrote into chosen.
 * If the user cancels, chosen stays empty.
 */
#include "talvero_gui/shell/choose_from_list.h"

#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/windows/modal_run.h"

namespace valnor {

std::string choose_from_list_with_options(const std::string& question, const Simple_selection_options& options) {
  std::string chosen;
  const Modal_scope scope;
  Selection_window<Simple_selection_table> window(question, options, &chosen, {});
  run_modal(window);
  return chosen;
}

std::string choose_from_list(const std::string& question, const std::vector<std::string>& texts) {
  // Starts on row 0. false turns type-ahead off.
  return choose_from_list_with_options(question, {&texts, 0, false});
}

}  // namespace valnor
