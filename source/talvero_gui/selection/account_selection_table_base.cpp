/*
 * Builds the chart as a list to pick from. The constructor checks the options, sets up headers and
 * columns, and then populate fills the rows from Chart_of_accounts_rows and places the cursor. The
 * focus account pointer is either the caller's variable or the table's own. cursor_moved writes
 * each cursor row's number into it, so the caller sees the current account without reading the
 * table. Drawing looks each row's account up again by its number cell to decide whether the row
 * stands apart.
 */
#include "talvero_gui/selection/account_selection_table_base.h"

#include "core/checks.h"
#include "core/logging.h"
#include "talvero_engine/ledger/chart_of_accounts_rows.h"
#include "ui_toolkit/tables/general_display_table.h"

#include <exception>
#include <vector>

namespace valnor {

namespace {

constexpr int number_column = Chart_of_accounts_rows::number_column;
constexpr int name_column = Chart_of_accounts_rows::name_column;

// The style picks how many leading columns of the chart rows are shown: through the balance column
// with balances, everything before it for any account, and only those before sum_from otherwise.
int column_count(Account_selection_style style) {
  switch (style) {
    case Account_selection_style::select_any_account_with_balance:
      return Chart_of_accounts_rows::balance_column + 1;
    case Account_selection_style::select_any_account:
      return Chart_of_accounts_rows::balance_column;
    default:
      return Chart_of_accounts_rows::sum_from_column;
  }
}

}  // namespace

Account_selection_table_base::Account_selection_table_base(int x, int y, int w, int h,
                                                           const Account_selection_options& options,
                                                           Expanding_input_table::Style table_style)
    : Selection_table_base(x, y, w, h, column_count(options.style), table_style),
      chart_(options.chart),
      book_(options.bookptr),
      style_(options.style),
      focus_account_(options.focus_account ? options.focus_account : &own_focus_account_) {
  check_precondition(chart_ != nullptr, "Account_selection_table_base", "chart != nullptr");
  // A book is needed only for the balance column, so only that style demands one.
  check_precondition(!(style_ == Style::select_any_account_with_balance && book_ == nullptr),
                     "Account_selection_table_base",
                     "! ( style == Style::select_any_account_with_balance && bookptr == nullptr )");
  logging::log_debug() << "Account_selection_table_base" << " ctor entry, focus_account " << *focus_account_
                       << ", highlight " << options.highlight;
  row_header(0);
  col_header(1);
  col_resize(1);
  row_resize(0);
  col_resize_min(20);

  // The chart view's columns, those before the balance without a book.
  lay_out_columns(*this, Chart_of_accounts_rows::columns(), Heading_lines::as_needed);

  populate(options.highlight);
  logging::log_debug() << "Account_selection_table_base" << " ctor exit";
}

void Account_selection_table_base::populate(Account_number highlight) {
  logging::log_debug() << "Account_selection_table::populate( " << highlight << " ), focus_account "
                       << *focus_account_;
  // A valid highlight wins over the focus account as the start. row_from gives the row of the
  // first account from the start on.
  const Account_number start = highlight.is_valid() ? highlight : *focus_account_;
  // The rows get the book only in the balance style, so the other styles never compute balances.
  const Chart_of_accounts_rows rows(*chart_, style_ == Style::select_any_account_with_balance ? book_ : nullptr);
  std::vector<std::vector<std::string>> texts(static_cast<std::size_t>(rows.row_count()));
  // Only the first number_columns() cells of each row are copied, the count that column_count set
  // in the constructor.
  for (int row = 0; row < rows.row_count(); ++row)
    for (int column = 0; column < number_columns(); ++column)
      texts[static_cast<std::size_t>(row)].push_back(rows.cell(row, column).text);
  const int chosen = rows.row_from(start);
  refill(texts, chosen);
  // The caller's variable names the cursor row from the start, not only after the first key.
  if (number_rows() > 0) cursor_moved(cursor_row(), 0);
}

Account_description Account_selection_table_base::account_in_row(int row) const {
  return chart_->find_account(Account_or_invoice_number(Account_number(get_plain_text(row, number_column))));
}

// The number is read back from the row's text, so the focus follows exactly what the list shows.
void Account_selection_table_base::cursor_moved(int row, int) {
  *focus_account_ = Account_number(get_plain_text(row, number_column));
}

void Account_selection_table_base::draw_non_edit_cell(int row, int column, int x, int y, int w, int h) {
  try {
    const Account_description account = account_in_row(row);
    // For example, a text account in the postable style gives apart true and shown true only in
    // name_column, so only its name is drawn.
    const bool apart = style_ == Style::select_postable_account && !account.is_posting_account();
    const bool shown = !apart || (account.type() == Account_type::text && column == name_column);
    draw_list_cell(row, column, x, y, w, h, apart, shown ? get_plain_text(row, column) : std::string());
  } catch (const std::exception& error) {
    report_internal_error("Account_selection_table_base::draw_non_edit_cell", std::string_view(error.what()));
  }
}

}  // namespace valnor
