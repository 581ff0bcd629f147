/*
 * Lists a chart of accounts in a multi-row table for choosing several accounts, and runs that
 * table modally inside a selection window. The constructor checks the chart pointer before the
 * rows take the chart, then places the cursor; get_result reads the selected row range back into
 * account descriptions.
 */
#include "talvero_gui/ledger/multi_account_selection_table.h"

#include "core/checks.h"
#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/windows/modal_run.h"

namespace valnor {

namespace {

// Called in the initializer list so the null check runs before rows_ dereferences the chart.
const Chart_of_accounts& chart_of(const Multi_account_selection_options& options) {
  check_precondition(options.chart != nullptr, "Multi_account_selection_table", "options.chart != nullptr");
  return *options.chart;
}

}  // namespace

Multi_account_selection_table::Multi_account_selection_table(int x, int y, int w, int h, const Options& options)
    : General_display_table(x, y, w, h, Chart_of_accounts_rows::balance_column, Style::multi_row),
      rows_(chart_of(options)) {
  row_header(0);
  col_header(1);
  lay_out_columns(*this, Chart_of_accounts_rows::columns(), Heading_lines::as_needed);
  show_rows(&rows_);
  const int start = rows_.row_from(options.start);
  // A negative row, when no account from start on exists, leaves the cursor where show_rows put
  // it.
  if (start >= 0) cursor_to(start, 0);
}

Multi_account_selection_table::~Multi_account_selection_table() = default;

std::vector<Account_description> Multi_account_selection_table::get_result() const {
  std::vector<Account_description> accounts;
  const Table_selection selection = internal_get_selection();
  // The selection is a half-open range: begin 2 and end 5 yield rows 2, 3 and 4; begin equal to
  // end yields nothing.
  for (int row = selection.row_begin; row < selection.row_end; ++row)
    accounts.push_back(rows_.account(row));
  return accounts;
}

// Builds the whole result only to test whether it is empty.
bool Multi_account_selection_table::result_valid() { return !get_result().empty(); }

std::vector<Account_description> choose_accounts(const std::string& title, const std::string& print_heading,
                                                 const Chart_of_accounts& chart, Account_number start) {
  std::vector<Account_description> chosen;
  const Modal_scope scope;
  // The window is given the address of chosen, which starts empty, to write its result into.
  Selection_window<Multi_account_selection_table> window(title, {&chart, start}, &chosen, {true, {print_heading}});
  run_modal(window);
  return chosen;
}

}  // namespace valnor
