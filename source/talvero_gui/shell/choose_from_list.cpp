#include "talvero_gui/shell/choose_from_list.h"

#include "talvero_gui/shell/simple_selection_table.h"
#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/windows/modal_run.h"

namespace valnor {

std::string choose_from_list(const std::string& question, const std::vector<std::string>& texts) {
  std::string chosen;
  const Modal_scope scope;
  Selection_window<Simple_selection_table> window(question, {&texts, 0, true}, &chosen, {});
  run_modal(window);
  return chosen;
}

}  // namespace valnor
