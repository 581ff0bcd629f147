/*
 * Shows the standard chart in three columns (number, mark and name), with the name column fitted
 * to the room left. populate walks the chart's accounts in their order and builds one text row per
 * account. While doing so it notes the first row whose number is not below the highlight, and
 * refill puts the cursor there. Drawing sets a row apart whenever its mark cell is not empty.
 */
#include "talvero_gui/selection/erst_account_selection_table_base.h"

#include "core/checks.h"
#include "core/logging.h"
#include "talvero_gui/selection/column_kind.h"

#include <exception>
#include <vector>

namespace valnor {

namespace {
// The order matches the three texts pushed per row in populate.
enum Column { number_column, mark_column, text_column };
}

ERST_account_selection_table_base::ERST_account_selection_table_base(int x, int y, int w, int h,
                                                                     const Erst_chart& chart,
                                                                     Erst_account_number highlight)
    : Selection_table_base(x, y, w, h, 3, Expanding_input_table::Style::single_row), chart_(&chart) {
  logging::log_debug() << "valnor::ERST_account_selection_table_base::ERST_account_selection_table_base "
                       << __FILE__ << ":" << __LINE__;
  row_header(0);
  col_header(1);
  col_resize(1);
  row_resize(0);
  col_resize_min(20);
  set_column_data(number_column, "", "konto", FL_ALIGN_RIGHT, column_chars(Column_kind::account_number), nullptr);
  set_column_data(mark_column, "", "type", FL_ALIGN_LEFT, column_chars(Column_kind::account_type), nullptr);
  set_column_data(text_column, "", "navn", FL_ALIGN_LEFT, column_chars(Column_kind::text), nullptr);
  set_auto_fit_column(text_column);
  populate(highlight);
}

void ERST_account_selection_table_base::populate(Erst_account_number highlight) {
  logging::log_debug() << "valnor::ERST_account_selection_table_base::populate " << __FILE__ << ":" << __LINE__;
  std::vector<std::vector<std::string>> texts;
  texts.reserve(chart_->accounts().size());
  // This stays -1 when the highlight is unset or lies above every account, and refill gets it as
  // it is.
  int chosen = -1;
  for (const auto& [account_number, account] : chart_->accounts()) {
    // With accounts 1000 and 1100 in that order and highlight 1050, 1000 is below it, so chosen
    // becomes 1, the 1100 row.
    if (chosen < 0 && highlight.is_valid() && highlight <= account_number) chosen = static_cast<int>(texts.size());
    texts.push_back({account.number.to_text(), account.mark, account.text});
  }
  refill(texts, chosen);
}

void ERST_account_selection_table_base::draw_non_edit_cell(int row, int column, int x, int y, int w, int h) {
  try {
    // A non-empty mark alone decides whether the row stands apart; the cell's own text is drawn
    // unchanged.
    draw_list_cell(row, column, x, y, w, h, !get_plain_text(row, mark_column).empty(), get_plain_text(row, column));
  } catch (const std::exception& error) {
    report_internal_error("ERST_account_selection_table_base::draw_non_edit_cell", std::string_view(error.what()));
  }
}

}  // namespace valnor
