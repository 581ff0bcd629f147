/*
 * Base for selection lists built on Expanding_input_table. Typing a letter jumps to the first row
 * whose key column begins with it, compared in Danish lower case. refill replaces all rows and
 * places the cursor. draw_list_cell colours a cell by whether it holds the cursor, is selected, or
 * belongs to a row drawn apart.
 */
#include "ui_toolkit/selection/selection_table_base.h"

#include "core/danish_text.h"
#include "core/utf_convert.h"

namespace valnor {

namespace {

// Lower-cases only the first code point, so a letter of several bytes, such as Æ, compares as a
// whole.
std::string first_character_lower_case(std::string_view text) {
  return danish_lower_case(leading_ucs_code_points(1, text));
}

}  // namespace

Selection_table_base::Selection_table_base(int x, int y, int w, int h, int columns, Style style)
    : Expanding_input_table(x, y, w, h, columns, style) {}

// The search starts at the first row every time, so typing the same letter again finds the
// same row.
bool Selection_table_base::typed_text(const std::string& text) {
  // Only a text whose first byte is above the space is searched; control keys, Space and a
  // negative key column fall through to the table. Lead bytes of multibyte letters are above 127,
  // so they pass.
  if (key_column_ >= 0 && !text.empty() && static_cast<unsigned char>(text.front()) > ' ') {
    const std::string key = first_character_lower_case(text);
    for (int row = 0; row < number_rows(); ++row) {
      const std::string cell = get_plain_text(row, key_column_);
      // Rows with an empty key cell are skipped, since they have no first letter to match.
      if (!cell.empty() && first_character_lower_case(cell) == key) {
        go_to_row(row);
        return true;
      }
    }
  }
  return Expanding_input_table::typed_text(text);
}

bool Selection_table_base::result_valid() { return true; }

void Selection_table_base::refill(const std::vector<std::vector<std::string>>& rows, int chosen_row) {
  this->rows(0);
  cursor_to(0, 0);
  add_rows(rows);
  cursor_to(0, 0);
  // A negative chosen_row leaves the cursor on the first row.
  if (chosen_row >= 0) cursor_to(chosen_row, 0);
}

void Selection_table_base::draw_list_cell(int row, int column, int x, int y, int w, int h, bool apart,
                                          const std::string& text) {
  const Ui_style& style = look();
  const bool is_cursor = row == cursor_row();
  const bool is_selected = Fl_Table::is_selected(row, column) != 0;
  Colour_pair colours;
  int box = style.cell_box;
  // Rows drawn apart use the sum-row colours, and their cursor gets its own box; other rows use
  // the normal, selected or cursor colours.
  if (apart) {
    colours = is_cursor ? style.sum_row_cursor_colours
                        : is_selected ? style.sum_row_selected_colours : style.sum_row_colours;
    if (is_cursor) box = style.sum_row_cursor_box;
  } else {
    colours = is_cursor ? style.cursor_colours : is_selected ? style.selected_colours : style.normal_colours;
    if (is_cursor) box = style.selection_cursor_box;
  }
  draw_cell_content(x, y, w, h, colours, box, text, get_column_layout(column).alignment);
}

}  // namespace valnor
