/*
 * Turns the cursor row into a result: the focus account is looked up in the chart, then filtered
 * by style.
 */
#include "talvero_gui/selection/account_selection_table.h"

namespace valnor {

Account_selection_table::Account_selection_table(int x, int y, int w, int h, const Options& options)
    : Account_selection_table_base(x, y, w, h, options, Expanding_input_table::Style::single_row) {}

Account_number Account_selection_table::get_result() const {
  const Account_description account = chart().find_account(Account_or_invoice_number(focus_account()));
  // In the postable style a sum or text account gives the unset number, so result_valid is false.
  if (selection_style() == Style::select_postable_account && !account.is_posting_account()) return {};
  return account.number();
}

bool Account_selection_table::result_valid() { return get_result().is_valid(); }

}  // namespace valnor
