#include "ui_toolkit/selection/selection_table_base.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"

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

}  // namespace
}  // namespace valnor
