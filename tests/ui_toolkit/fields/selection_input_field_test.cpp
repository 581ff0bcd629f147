/*
 * Tests a field made of a text input and a square "..." button to its right, both of which call
 * the field's overridable select(). A subclass counts those calls and writes a fixed text, so the
 * tests can see each call. One test drives the button, F2 and the read-only switch, and the other
 * checks the layout after a resize.
 */
#include "ui_toolkit/fields/selection_input_field.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace valnor {
namespace {

using Selection_input_field_test = testing::Gui_test;

// Its selection window puts a fixed choice into the field.
class Counting_selection_field : public Selection_input_field {
public:
  using Selection_input_field::Selection_input_field;
  // Each call both counts and writes "1010", so a test can tell that select() ran and that its
  // text reached the field.
  void select() override {
    ++selections;
    set_text("1010");
  }
  int selections = 0;
};

TEST_F(Selection_input_field_test, f2_and_the_button_select_and_read_only_greys_only_the_button) {
  const Ui_style& style = ui_style();
  Fl_Window window(400, 100);
  Place place;
  auto* field = create<Counting_selection_field>(&place, 200, style.widget_height, nullptr);
  window.end();
  testing::show_and_wait(window);

  EXPECT_STREQ(field->select_button()->label(), "...");
  EXPECT_EQ(field->select_button()->w(), style.widget_height);
  EXPECT_EQ(field->text_field()->w(), 200 - style.widget_height);

  field->take_focus();
  EXPECT_TRUE(field->text_field()->input()->contains(Fl::focus()));
  testing::press_key(window, FL_F + 2);
  EXPECT_EQ(field->selections, 1);
  EXPECT_EQ(field->get_text(), "1010");
  testing::click(*field->select_button());
  EXPECT_EQ(field->selections, 2);

  // Read-only greys out only the button: a click on it no longer selects, but F2 in the text still
  // does, so the count goes from 2 to 3.
  field->set_read_only(true);
  EXPECT_FALSE(field->select_button()->active());
  testing::click(*field->select_button());
  EXPECT_EQ(field->selections, 2);
  field->take_focus();
  testing::press_key(window, FL_F + 2);
  EXPECT_EQ(field->selections, 3);
  field->set_read_only(false);
  EXPECT_TRUE(field->select_button()->active());
}

TEST_F(Selection_input_field_test, a_resized_field_keeps_a_square_button_at_its_right_end) {
  Fl_Window window(400, 100);
  Place place;
  auto* field = create<Counting_selection_field>(&place, 200, 20, nullptr);
  window.end();
  // At a height of 30 the button is 30 wide, so it starts at 10 + 300 − 30 = 280 and the text
  // keeps 270.
  field->resize(10, 40, 300, 30);
  EXPECT_EQ(field->text_field()->x(), 10);
  EXPECT_EQ(field->text_field()->w(), 270);
  EXPECT_EQ(field->select_button()->x(), 280);
  EXPECT_EQ(field->select_button()->y(), 40);
  EXPECT_EQ(field->select_button()->w(), 30);
  EXPECT_EQ(field->select_button()->h(), 30);
}

}  // namespace
}  // namespace valnor
