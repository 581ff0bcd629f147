#include "ui_toolkit/selection/selection_table_base.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "talvero_engine/book_test_support.h"
#include "ui_toolkit/selection/erst_account_selection_table_base.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <string>

namespace valnor {
namespace {

using Selection_table_test = testing::Gui_test;

// A list of names with type-ahead in its one column, as the views' lists have it.
class Name_list : public Selection_table_base {
public:
  Name_list(int x, int y, int w, int h) : Selection_table_base(x, y, w, h, 1, Style::single_row) {
    set_column_data(0, "", "navn", FL_ALIGN_LEFT, -25, nullptr);
    set_key_column(0);
  }
};

TEST_F(Selection_table_test, a_typed_letter_finds_the_first_row_that_starts_with_it_as_danish_has_it) {
  Fl_Window window(400, 300);
  Name_list list(0, 0, 400, 300);
  window.end();
  list.add_rows({{"Kasse"}, {"kirke"}, {"Æbler"}, {"østers"}, {"Åben"}, {""}, {"Zebra"}});
  testing::show_and_wait(window);
  list.take_focus();
  struct Case {
    std::string typed;
    int row;  // -1: the cursor stays where it was
  };
  const Case cases[] = {
      {"k", 0}, {"K", 0}, {"kk", 0},  // the same row again, from the first row on
      {"æ", 2}, {"Ø", 3}, {"å", 4},   // Danish letters in either case
      {"z", 6}, {"q", -1},            // no such row
      {" ", -1}, {"\x01", -1},        // space and control characters never move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    list.cursor_to(1, 0);
    list.typed_text(c.typed);
    EXPECT_EQ(list.cursor_position().row, c.row < 0 ? 1 : c.row);
    EXPECT_FALSE(list.is_editing());
  }
  // The way a user types it: the key's text.
  list.cursor_to(0, 0);
  testing::type_into(list, "Å");
  EXPECT_EQ(list.cursor_position().row, 4);
  EXPECT_TRUE(list.result_valid());
}

TEST_F(Selection_table_test, the_standard_chart_is_listed_with_its_headings_apart) {
  const Erst_chart chart(testing::resources_folder() / "ERST_kontoplan.csv");
  Fl_Window window(ui_style().dialogue_width, ui_style().dialogue_height);
  ERST_account_selection_table_base table(0, 0, window.w(), window.h(), chart, Erst_account_number(1051));
  window.end();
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
