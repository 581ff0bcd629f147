/*
 * Drives the text-size dialogue, whose options() each pair a label with a button drawn in its own
 * size. Each test changes the program's style inside a Scoped_look_and_feel_change. It then checks
 * which option is on, that label sizes rise through the list, and that only Save makes the chosen
 * option's zoom the program's.
 */
#include "talvero_gui/shell/edit_zoom_level_dialogue.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Button.H>

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::click;
using testing::find_button;

class Edit_zoom_level_dialogue_test : public testing::Gui_test {
protected:
  Edit_zoom_level_dialogue& open_dialogue() {
    dialogue_ = std::make_unique<Edit_zoom_level_dialogue>();
    testing::show_and_wait(*dialogue_);
    return *dialogue_;
  }

  // The label of the option that is on.
  std::string chosen() {
    // Gives the first option whose button is on, or "" when none is.
    for (const Zoom_option& option : dialogue_->options())
      if (option.button->value()) return option.label;
    return "";
  }

private:
  const Modal_scope scope_;
  std::unique_ptr<Edit_zoom_level_dialogue> dialogue_;
};

TEST_F(Edit_zoom_level_dialogue_test, each_size_is_shown_in_itself_and_the_one_in_use_is_chosen) {
  const Scoped_look_and_feel_change trying_out;
  // 1.2 is the zoom of the option labelled "&stor".
  rescale_ui_style(ui_style(), 1.2);
  Edit_zoom_level_dialogue& dialogue = open_dialogue();
  EXPECT_EQ(chosen(), "&stor");
  int previous_size = 0;
  for (const Zoom_option& option : dialogue.options()) {
    // Sizes must rise strictly from one option to the next.
    EXPECT_GT(option.button->labelsize(), previous_size) << option.label;
    previous_size = option.button->labelsize();
  }
  // Drawing each option in its own size must not leave the program's style changed.
  EXPECT_EQ(ui_style().zoom, 1.2) << "the program's style comes back";
  testing::save_screenshot(dialogue, "tekststoerrelse");
}

TEST_F(Edit_zoom_level_dialogue_test, a_size_that_is_none_of_the_five_chooses_the_usual_one) {
  const Scoped_look_and_feel_change trying_out;
  // 1.3 matches none of the options, so the usual size is chosen.
  rescale_ui_style(ui_style(), 1.3);
  open_dialogue();
  EXPECT_EQ(chosen(), "&almindelig");
}

TEST_F(Edit_zoom_level_dialogue_test, save_makes_the_chosen_size_the_programs_and_cancel_does_not) {
  const Scoped_look_and_feel_change trying_out;
  const int normal_size = ui_style().font_size;
  Edit_zoom_level_dialogue& dialogue = open_dialogue();
  // The last option, whose zoom Save makes 1.4; here Escape discards it.
  click(*dialogue.options()[4].button);
  testing::press_key(dialogue, FL_Escape);
  EXPECT_EQ(ui_style().zoom, 1.0);

  Edit_zoom_level_dialogue& again = open_dialogue();
  click(*again.options()[4].button);
  click(*find_button(again, "&Gem"));
  EXPECT_FALSE(again.shown());
  EXPECT_EQ(ui_style().zoom, 1.4);
  // Saving rescales the font, not just the zoom value.
  EXPECT_GT(ui_style().font_size, normal_size);
}

}  // namespace
}  // namespace valnor
