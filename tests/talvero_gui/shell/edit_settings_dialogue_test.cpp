/*
 * Drives the dialogue of temporary allowances over a Backup_settings and a Temporary_settings the
 * fixture owns. The boxes show the settings' values on opening; Save writes the toggled boxes
 * back, Escape leaves every value as it was, and F12 turns all of them on and closes.
 */
#include "talvero_gui/shell/edit_settings_dialogue.h"

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/pixels.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Button.H>

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::click;
using testing::find_button;

class Edit_settings_dialogue_test : public testing::Gui_test {
protected:
  Edit_settings_dialogue& open_dialogue() {
    dialogue_ = std::make_unique<Edit_settings_dialogue>(backup_settings, settings);
    testing::show_and_wait(*dialogue_);
    return *dialogue_;
  }

  // Reads each position through the settings' index operator, Temporary_settings::size of them.
  std::vector<bool> allowances() const {
    std::vector<bool> values;
    for (std::size_t position = 0; position < Temporary_settings::size; ++position) values.push_back(settings[position]);
    return values;
  }

  Backup_settings backup_settings;
  Temporary_settings settings;

private:
  const Modal_scope scope_;
  std::unique_ptr<Edit_settings_dialogue> dialogue_;
};

TEST_F(Edit_settings_dialogue_test, the_boxes_show_the_allowances_and_save_stores_them) {
  // allow_old_vouchers is position 3, as the label checked below shows.
  settings.allow_old_vouchers = true;
  Edit_settings_dialogue& dialogue = open_dialogue();
  EXPECT_STREQ(dialogue.allowance(3).label(), "Tillad postering af bilag ældre end 60 dage");
  for (std::size_t position = 0; position < Temporary_settings::size; ++position)
    EXPECT_EQ(dialogue.allowance(position).value() != 0, position == 3) << position;
  testing::save_screenshot(dialogue, "midlertidige_indstillinger");
  click(dialogue.allowance(0));
  click(dialogue.allowance(3));
  click(*find_button(dialogue, "&Gem"));
  EXPECT_FALSE(dialogue.shown());
  // Box 0 turned on and box 3 turned off give true, then four false.
  EXPECT_EQ(allowances(), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(Edit_settings_dialogue_test, cancel_keeps_the_allowances_and_f12_allows_everything) {
  Edit_settings_dialogue& dialogue = open_dialogue();
  click(dialogue.allowance(1));
  click(dialogue.allowance(4));
  // Escape drops the clicks on boxes 1 and 4.
  testing::press_key(dialogue, FL_Escape);
  EXPECT_FALSE(dialogue.shown());
  EXPECT_EQ(allowances(), std::vector<bool>(5, false));

  Edit_settings_dialogue& again = open_dialogue();
  // The dialogue opened again shows the stored value, not the dropped click.
  EXPECT_FALSE(again.allowance(1).value());
  // F12 closes the dialogue and stores every allowance as true.
  testing::press_key(again, FL_F + 12);
  EXPECT_FALSE(again.shown());
  EXPECT_EQ(allowances(), std::vector<bool>(5, true));
}

}  // namespace
}  // namespace valnor
