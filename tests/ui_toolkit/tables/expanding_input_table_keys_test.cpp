/*
 * Tests what keys do in each style of the expanding input table: moving the cursor, opening the
 * editor, appending or removing rows, and paging. Each case builds a fresh Table_window and puts
 * the cursor at a start cell. It then sends one key with its modifiers and compares the cursor,
 * the table's row counts and whether an editor is open.
 */
#include "ui_toolkit/tables/expanding_input_table.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "ui_toolkit/tables/table_fixture.h"

#include <FL/Fl.H>

#include <string>
#include <utility>

namespace valnor {
namespace {

using Style = Expanding_input_table::Style;
using Cell = std::pair<int, int>;
using Table_keys_test = testing::Gui_test;

// One key press and what it must leave behind; start and cursor are pairs of row and column.
struct Key_case {
  Style style;
  int key;
  int state;
  Cell start;
  // Afterwards:
  Cell cursor;
  int rows;
  bool editing;
};

// Names the style in the trace of a failing case; "?" only comes back for a value outside the five
// listed.
std::string style_name(Style style) {
  switch (style) {
    case Style::expanding:
      return "expanding";
    case Style::editable_cells:
      return "editable_cells";
    case Style::cell_cursor:
      return "cell_cursor";
    case Style::single_row:
      return "single_row";
    case Style::multi_row:
      return "multi_row";
  }
  return "?";
}

// Three rows of three columns: text and amount can be edited, the balance cannot.
TEST_F(Table_keys_test, each_style_moves_edits_and_grows_by_the_keys) {
  // Enter from (0,2) wraps to (1,0), and Keypad Enter at (2,2) appends a fourth row and lands in
  // its first cell. ctrl+f removes row 1, leaving two rows, and ctrl+i inserts one, and both put
  // the cursor in column 0. A table of editable_cells cannot grow, so Enter and Tab at its last
  // cell wrap to (0,0).
  const Key_case cases[] = {
      // Typing, Backspace and F2 open the editor where the column has one.
      {Style::expanding, '7', 0, {0, 1}, {0, 1}, 3, true},
      {Style::expanding, FL_BackSpace, 0, {1, 0}, {1, 0}, 3, true},
      {Style::expanding, FL_F + 2, 0, {0, 0}, {0, 0}, 3, true},
      {Style::expanding, FL_F + 2, 0, {0, 2}, {0, 2}, 3, false},  // no editor
      {Style::expanding, '7', 0, {0, 2}, {0, 2}, 3, false},
      // Enter moves on, and appends a row at the last cell.
      {Style::expanding, FL_Enter, 0, {0, 0}, {0, 1}, 3, false},
      {Style::expanding, FL_Enter, 0, {0, 2}, {1, 0}, 3, false},
      {Style::expanding, FL_KP_Enter, 0, {2, 2}, {3, 0}, 4, false},
      // Tab wraps rows and appends at the end; Shift+Tab wraps back.
      {Style::expanding, FL_Tab, 0, {0, 0}, {0, 1}, 3, false},
      {Style::expanding, FL_Tab, 0, {0, 2}, {1, 0}, 3, false},
      {Style::expanding, FL_Tab, 0, {2, 2}, {3, 0}, 4, false},
      {Style::expanding, FL_Tab, FL_SHIFT, {1, 0}, {0, 2}, 3, false},
      {Style::expanding, FL_Tab, FL_SHIFT, {0, 0}, {0, 0}, 3, false},
      // Arrows stop at the edges.
      {Style::expanding, FL_Down, 0, {0, 0}, {1, 0}, 3, false},
      {Style::expanding, FL_Down, 0, {2, 0}, {2, 0}, 3, false},
      {Style::expanding, FL_Up, 0, {0, 1}, {0, 1}, 3, false},
      {Style::expanding, FL_Right, 0, {0, 2}, {0, 2}, 3, false},
      {Style::expanding, FL_Left, 0, {1, 1}, {1, 0}, 3, false},
      {Style::expanding, FL_End, FL_CTRL, {0, 0}, {2, 2}, 3, false},
      {Style::expanding, FL_Home, FL_CTRL, {2, 2}, {0, 0}, 3, false},
      {Style::expanding, FL_Page_Down, 0, {0, 1}, {1, 1}, 3, false},  // all three rows show
      // Rows go and come with ctrl+f and ctrl+i.
      {Style::expanding, 'f', FL_CTRL, {1, 1}, {1, 0}, 2, false},
      {Style::expanding, 'i', FL_CTRL, {1, 1}, {1, 0}, 4, false},
      // Alt is never the table's.
      {Style::expanding, FL_Down, FL_ALT, {0, 0}, {0, 0}, 3, false},
      {Style::expanding, '7', FL_ALT, {0, 0}, {0, 0}, 3, false},

      {Style::editable_cells, '7', 0, {0, 0}, {0, 0}, 3, true},
      {Style::editable_cells, FL_Enter, 0, {2, 2}, {0, 0}, 3, false},
      {Style::editable_cells, FL_Tab, 0, {2, 2}, {0, 0}, 3, false},
      {Style::editable_cells, 'f', FL_CTRL, {1, 1}, {1, 1}, 3, false},
      {Style::editable_cells, 'i', FL_CTRL, {1, 1}, {1, 1}, 3, false},

      {Style::cell_cursor, '7', 0, {0, 0}, {0, 0}, 3, false},
      {Style::cell_cursor, FL_F + 2, 0, {0, 0}, {0, 0}, 3, false},
      {Style::cell_cursor, FL_Enter, 0, {0, 0}, {0, 0}, 3, false},
      {Style::cell_cursor, FL_Tab, 0, {0, 0}, {0, 0}, 3, false},  // leaves the table
      {Style::cell_cursor, FL_Right, 0, {0, 0}, {0, 1}, 3, false},

      // A whole row: the cursor stands in its first column.
      {Style::single_row, FL_Down, 0, {0, 0}, {1, 0}, 3, false},
      {Style::single_row, FL_Right, 0, {0, 0}, {0, 0}, 3, false},
      // Keys the table leaves alone leave the row as cursor_to selected it.
      {Style::single_row, FL_Tab, 0, {1, 0}, {1, 2}, 3, false},
      {Style::single_row, 'k', 0, {1, 0}, {1, 2}, 3, false},
      {Style::multi_row, FL_Down, 0, {0, 0}, {1, 2}, 3, false},
  };
  for (const Key_case& c : cases) {
    SCOPED_TRACE(style_name(c.style) + " key " + std::to_string(c.key) + " state " + std::to_string(c.state) +
                 " from " + std::to_string(c.start.first) + "," + std::to_string(c.start.second));
    testing::Table_window fixture(c.style);
    testing::show_and_wait(fixture.window);
    fixture.table->take_focus();
    fixture.table->cursor_to(c.start.first, c.start.second);
    testing::press_key(fixture.window, c.key, c.state);
    EXPECT_EQ(fixture.table->cursor(), c.cursor);
    EXPECT_EQ(fixture.table->number_rows(), c.rows);
    // number_rows and FLTK's rows() are both checked, so the rows the table holds and the rows it
    // draws must agree after each key.
    EXPECT_EQ(fixture.table->rows(), c.rows);
    EXPECT_EQ(fixture.table->is_editing(), c.editing);
  }
}

TEST_F(Table_keys_test, page_keys_move_a_page_and_bring_the_row_to_the_top) {
  // A hundred rows are more than the window shows, so one page is less than the whole table.
  testing::Table_window fixture(Style::cell_cursor, 100);
  testing::Recording_table& table = *fixture.table;
  testing::show_and_wait(fixture.window);
  table.take_focus();
  table.cursor_to(0, 1);
  int top = 0, bottom = 0, left = 0, right = 0;
  table.visible_cells(top, bottom, left, right);
  // Page Down lands on the last visible row and scrolls it to the top, so that row counts in both
  // pages. If ten rows show, bottom − top = 10, and the cursor goes to 9 and then to 18.
  const int page = bottom - top;
  testing::press_key(fixture.window, FL_Page_Down);
  EXPECT_EQ(table.cursor(), Cell(page - 1, 1));
  EXPECT_EQ(table.row_position(), page - 1);
  testing::press_key(fixture.window, FL_Page_Down);
  EXPECT_EQ(table.cursor(), Cell(2 * page - 2, 1));
  testing::press_key(fixture.window, FL_Page_Up);
  EXPECT_EQ(table.cursor(), Cell(page - 1, 1));
  // Ctrl+End goes to the last row and the last column, (99, 2).
  testing::press_key(fixture.window, FL_End, FL_CTRL);
  EXPECT_EQ(table.cursor(), Cell(99, 2));
  testing::save_screenshot(fixture.window, "table_scrolled_to_the_end");
}

}  // namespace
}  // namespace valnor
