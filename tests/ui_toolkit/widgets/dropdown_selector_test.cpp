/*
 * Tests a dropdown whose entries carry values: the first one added is chosen, the view's choose
 * changes the choice without running the action, and a pick in the list runs the action with the
 * picked entry's value.
 */
#include "ui_toolkit/widgets/dropdown_selector.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl_Window.H>

#include <vector>

namespace valnor {
namespace {

using Dropdown_selector_test = testing::Gui_test;

// The values are neither 0, 1, 2 nor in the order of the entries, so chosen() must give each
// entry's own value, not its position.
enum class Order { by_date = 3, by_number = 0, by_amount = 7 };

TEST_F(Dropdown_selector_test, each_entry_carries_its_value_and_a_choice_of_the_user_runs_the_action) {
  Fl_Window window(300, 100);
  std::vector<Order> seen;
  Dropdown_selector<Order>* list = nullptr;
  Callback changed = [&] { seen.push_back(list->chosen()); };
  list = add_widget<Dropdown_selector<Order>>(10, 10, 200, ui_style().widget_height, &changed);
  window.end();
  list->add_entry("Datoorden", Order::by_date);
  list->add_entry("Nummer/bilag_beløb", Order::by_number);
  list->add_entry("Beløbsorden", Order::by_amount);
  EXPECT_EQ(list->chosen(), Order::by_date);
  // A slash and an underscore, which FLTK's menu add can read as a submenu path and a divider,
  // stay in the text of one entry.
  EXPECT_STREQ(list->text(1), "Nummer/bilag_beløb");
  EXPECT_EQ(list->textsize(), ui_style().font_size);

  // Set by the view: the action does not run.
  list->choose(Order::by_amount);
  EXPECT_EQ(list->chosen(), Order::by_amount);
  EXPECT_TRUE(seen.empty());

  // Chosen by the user from the list.
  testing::show_and_wait(window);
  // Picking the second menu item, as a user's choice does, runs the action once.
  list->picked(list->menu() + 1);
  EXPECT_EQ(seen, std::vector<Order>{Order::by_number});
}

}  // namespace
}  // namespace valnor
