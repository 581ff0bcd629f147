/*
 * Backs the selection window over the standard chart. The table keeps the cursor row's number as
 * its result and clears it on a row that carries a mark, and result_valid reports whether that
 * result is set. select_erst_account runs the window modally and returns what the window wrote
 * into its result slot.
 */
#include "talvero_gui/ledger/erst_account_selection_table.h"

#include "core/checks.h"
#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/windows/modal_run.h"

namespace valnor {

namespace {
enum Column { number_column, mark_column };
}

ERST_account_selection_table::ERST_account_selection_table(int x, int y, int w, int h, const Options& options)
    : ERST_account_selection_table_base(x, y, w, h, *options.chart, options.start) {
  // The result names the start row from the first, not only after the first key.
  if (number_rows() > 0) cursor_moved(cursor_position().row, 0);
}

bool ERST_account_selection_table::result_valid() { return result_.is_valid(); }

void ERST_account_selection_table::cursor_moved(int row, int) {
  // A non-empty mark column resets the result to an unset number. For example, a row numbered 1010
  // with an empty mark gives 1010, while the same row with a mark gives unset.
  result_ = get_plain_text(row, mark_column).empty() ? Erst_account_number(get_plain_text(row, number_column))
                                                     : Erst_account_number();
}

Erst_account_number select_erst_account(const Erst_chart& chart, Erst_account_number current,
                                        const std::string& title) {
  // This stays unset unless the window writes a choice into it, which is how a cancelled window
  // returns unset.
  Erst_account_number chosen;
  const Modal_scope scope;
  Selection_window<ERST_account_selection_table> window(title, {&chart, current}, &chosen, {});
  run_modal(window);
  return chosen;
}

}  // namespace valnor
