#include "talvero_gui/selection/account_number_input_field.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "talvero_gui/selection/column_kind.h"
#include "talvero_gui/selection/small_chart.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/tables/table_fixture.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <utility>
#include <vector>

namespace valnor {
namespace {

using Style = Expanding_input_table::Style;
using Cell = std::pair<int, int>;
using Account_field_in_table_test = testing::Gui_test;

// An account column's editor is a field with a button; a text column's a plain input.
struct Account_table_window {
  Account_table_window() : chart(testing::small_chart()), window(ui_style().dialogue_width, ui_style().dialogue_height) {
    table = new testing::Recording_table(0, 0, window.w(), window.h(), 2, Style::expanding);
    account = add_widget<Account_number_input_field>(0, 0, 10, 10, &chart, nullptr);
    text = add_widget<Any_input_field>(0, 0, 10, 10, nullptr);
    window.end();
    table->set_column_data(0, "", "konto", FL_ALIGN_LEFT, column_chars(Column_kind::account_entry), account,
                           column_chars(Column_kind::account_entry_display));
    table->set_column_data(1, "", "tekst", FL_ALIGN_LEFT, column_chars(Column_kind::text), text);
    table->add_rows({{"1000", "a"}, {"1100", "b"}});
  }
  Chart_of_accounts chart;
  Fl_Window window;
  testing::Recording_table* table = nullptr;
  Account_number_input_field* account = nullptr;
  Any_input_field* text = nullptr;
};

TEST_F(Account_field_in_table_test, keys_that_move_between_cells_commit_the_edit_and_the_others_stay_in_it) {
  Account_table_window fixture;
  testing::Recording_table& table = *fixture.table;
  testing::show_and_wait(fixture.window);
  table.take_focus();
  table.cursor_to(0, 0);

  // Tab leaves the account field for the next cell, not for the field's button.
  testing::press_key(fixture.window, 'k');
  EXPECT_TRUE(fixture.account->text_field()->input()->contains(Fl::focus()));
  testing::press_key(fixture.window, FL_Tab);
  EXPECT_FALSE(table.is_editing());
  EXPECT_EQ(table.cursor(), Cell(0, 1));
  EXPECT_EQ(table.get_plain_text(0, 0), "1000");
  EXPECT_EQ(table.get_display_data(0, 0, true).display_text(), "1000, Kasse");

  // Inside the text the arrows move the text cursor; at its start Left leaves the cell.
  testing::press_key(fixture.window, 'x');
  testing::press_key(fixture.window, 'y');
  testing::press_key(fixture.window, FL_Left);
  EXPECT_TRUE(table.is_editing());
  testing::press_key(fixture.window, FL_Left);
  EXPECT_TRUE(table.is_editing());
  testing::press_key(fixture.window, FL_Left);
  EXPECT_FALSE(table.is_editing());
  EXPECT_EQ(table.cursor(), Cell(0, 0));
  EXPECT_EQ(table.get_plain_text(0, 1), "xy");

  // Up and Down always leave the cell; ctrl+End goes to the last cell.
  table.cursor_to(1, 1);
  testing::press_key(fixture.window, 'z');
  testing::press_key(fixture.window, FL_Up);
  EXPECT_EQ(table.cursor(), Cell(0, 1));
  EXPECT_EQ(table.get_plain_text(1, 1), "z");
  testing::press_key(fixture.window, FL_F + 2);
  testing::press_key(fixture.window, FL_End, FL_CTRL);
  EXPECT_FALSE(table.is_editing());
  EXPECT_EQ(table.cursor(), Cell(1, 1));
  // "k" is account 1000, which the cell held already: that cell did not change.
  EXPECT_EQ(table.changed_cells, (std::vector<Cell>{{0, 1}, {1, 1}}));
}

}  // namespace
}  // namespace valnor
