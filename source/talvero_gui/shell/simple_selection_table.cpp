/*
 * Fills a one-column selection table from a list of texts and reads back the text in the cursor
 * row. The constructor copies each text into a row of its own, without headers. It starts the
 * cursor on the given row when that row lies in the list. get_result and result_valid both test
 * the cursor row against the row count, so an empty list gives no result.
 */
#include "talvero_gui/shell/simple_selection_table.h"

#include "core/checks.h"

#include <exception>

namespace valnor {

Simple_selection_table::Simple_selection_table(int x, int y, int w, int h, const Options& options)
    : Selection_table_base(x, y, w, h, 1, options.several_rows ? Style::multi_row : Style::single_row) {
  check_precondition(options.texts != nullptr, "Simple_selection_table", "options.texts != nullptr");
  row_header(0);
  col_header(0);
  set_column_data(0, "", "dummy heading", FL_ALIGN_LEFT, 40, nullptr);
  set_auto_fit_column(0);
  if (options.type_ahead) set_key_column(0);
  std::vector<std::vector<std::string>> rows;
  rows.reserve(options.texts->size());
  for (const std::string& text : *options.texts) rows.push_back({text});
  // A start row of 5 in a list of three texts falls back to row 0.
  const bool start_in_list = options.start_row >= 0 && options.start_row < static_cast<int>(rows.size());
  refill(rows, start_in_list ? options.start_row : 0);
}

std::string Simple_selection_table::get_result() const {
  const Table_position cursor = cursor_position();
  if (cursor.row < 0 || cursor.row >= number_rows()) return {};
  return get_plain_text(cursor.row, 0);
}

bool Simple_selection_table::result_valid() {
  const Table_position cursor = cursor_position();
  return cursor.row >= 0 && cursor.row < number_rows();
}

void Simple_selection_table::draw_non_edit_cell(int row, int column, int x, int y, int w, int h) {
  // A failure while drawing is reported, so no exception leaves the draw call.
  try {
    draw_list_cell(row, column, x, y, w, h, false, get_plain_text(row, column));
  } catch (const std::exception& error) {
    report_internal_error("Simple_selection_table::draw_non_edit_cell", std::string_view(error.what()));
  }
}

}  // namespace valnor
