/*
 * Checks the selection table over the standard chart read from the resources CSV. It lists one row
 * per chart account and places the cursor on the first account at or after the number it is given.
 * Heading rows are kept apart by their type and their colour, and the name column fits itself.
 */
#include "talvero_gui/selection/erst_account_selection_table_base.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "talvero_engine/book_test_support.h"

#include <FL/Fl_Window.H>

namespace valnor {
namespace {

using Erst_account_selection_test = testing::Gui_test;

TEST_F(Erst_account_selection_test, the_standard_chart_is_listed_with_its_headings_apart) {
  const Erst_chart chart(testing::resources_folder() / "ERST_kontoplan.csv");
  Fl_Window window(ui_style().dialogue_width, ui_style().dialogue_height);
  ERST_account_selection_table_base table(0, 0, window.w(), window.h(), chart, Erst_account_number(1051));
  window.end();
  // The row count equals the chart's count, so heading rows are listed as rows too, not dropped.
  EXPECT_EQ(table.number_rows(), static_cast<int>(chart.accounts().size()));
  const int row = table.cursor_position().row;
  EXPECT_EQ(table.get_plain_text(row, 0), "1100");  // the first from 1051 on
  EXPECT_EQ(table.get_plain_text(0, 1), "Overskrift");
  EXPECT_EQ(table.get_plain_text(0, 2), "RESULTATOPGØRELSE");
  EXPECT_EQ(table.get_column_layout(1).one_line_heading, "type");
  EXPECT_TRUE(table.get_column_layout(2).auto_fit);

  testing::show_and_wait(window);
  testing::save_screenshot(window, "erst_account_selection");
  // A heading row in the sum rows' colour, an account in the normal one.
  table.cursor_to(0, 0);
  // Scrolling row 0 to the top puts the first three rows just under the column headers, where the
  // pixel reads below sample them, each 3 pixels into its row.
  table.row_position(0);
  testing::show_and_wait(window);
  const Rgb cursor_heading = testing::read_pixels(table).at(table.w() - 20, table.col_header_height() + 3);
  EXPECT_EQ(cursor_heading, ui_style().sum_row_cursor_colours.background);
  const Rgb next_heading =
      testing::read_pixels(table).at(table.w() - 20, table.col_header_height() + table.row_height(0) + 3);
  EXPECT_EQ(next_heading, ui_style().sum_row_colours.background);
  const Rgb account =
      testing::read_pixels(table).at(table.w() - 20, table.col_header_height() + 2 * table.row_height(0) + 3);
  EXPECT_EQ(account, ui_style().normal_colours.background);
}

}  // namespace
}  // namespace valnor
