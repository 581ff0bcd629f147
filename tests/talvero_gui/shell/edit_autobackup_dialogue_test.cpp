/*
 * Drives the automatic-backup dialogue over the fixture's data folder. A test opens it with
 * open_dialogue and answers the folder chooser with a cancel, a chosen folder or a folder that
 * cannot be stored. It then checks the status texts, which of the two buttons is active, and the
 * folder that a fresh Talvero_user_files over the same data folder reads back. Each open_dialogue
 * call replaces the dialogue held before.
 */
#include "talvero_gui/shell/edit_autobackup_dialogue.h"

#include "book_dialogue_fixture.h"
#include "gui_support/dialogue_answers.h"
#include "gui_support/pixels.h"
#include "talvero_engine/records/text_constants.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Button.H>

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::click;

class Edit_autobackup_dialogue_test : public testing::Book_dialogue_test {
protected:
  Edit_autobackup_dialogue& open_dialogue() {
    // Assigning to the unique_ptr destroys any earlier dialogue; the new one works on the
    // fixture's user_files, the same object the second test reads directly.
    dialogue_ = std::make_unique<Edit_autobackup_dialogue>(user_files);
    testing::show_and_wait(*dialogue_);
    return *dialogue_;
  }

  // The setting as the next start of the program reads it.
  std::filesystem::path stored_folder() const {
    // A new Talvero_user_files over the folder reads what reached the disk, not what the fixture's
    // own object holds in memory.
    return Talvero_user_files(data_folder).get_remembered_folder(autobackup_folder_key);
  }

  // The folder the chooser answers with; it exists for the whole test, so it can be stored as a
  // real folder.
  const testing::Temporary_folder backups;

private:
  // Declared before dialogue_, so it is built first and destroyed after the dialogue.
  const Modal_scope scope_;
  std::unique_ptr<Edit_autobackup_dialogue> dialogue_;
};

TEST_F(Edit_autobackup_dialogue_test, a_chosen_folder_is_stored_and_deactivating_stores_none) {
  Edit_autobackup_dialogue& dialogue = open_dialogue();
  EXPECT_STREQ(dialogue.status().label(), "Automatisk sikkerhedskopiering er deaktiveret");
  EXPECT_STREQ(dialogue.folder().label(), "");
  EXPECT_TRUE(dialogue.activate_button().active());
  EXPECT_FALSE(dialogue.deactivate_button().active());
  {
    // A cancelled chooser changes nothing.
    const File_chooser_function previous =
        replace_file_chooser([](const File_chooser_request&) { return File_chooser_answer{}; });
    // replace_file_chooser hands back the chooser in use, which is put back right after this one
    // click.
    click(dialogue.activate_button());
    replace_file_chooser(previous);
    EXPECT_EQ(stored_folder(), std::filesystem::path());
  }
  {
    // Held in its own block so that this answer to the chooser lasts for the one click only.
    const testing::Chosen_file chosen(backups.path().string());
    click(dialogue.activate_button());
  }
  EXPECT_EQ(stored_folder(), backups.path());
  EXPECT_STREQ(dialogue.status().label(), "Automatisk sikkerhedskopiering er aktiveret; valgt mappe er:");
  EXPECT_EQ(dialogue.folder().label(), backups.path().string());
  EXPECT_FALSE(dialogue.activate_button().active());
  EXPECT_TRUE(dialogue.deactivate_button().active());
  testing::save_screenshot(dialogue, "automatisk_sikkerhedskopiering");

  // Deactivating stores the empty path at once, yet leaves the dialogue open until Enter closes
  // it.
  click(dialogue.deactivate_button());
  EXPECT_EQ(stored_folder(), std::filesystem::path());
  EXPECT_TRUE(dialogue.shown());
  EXPECT_FALSE(dialogue.deactivate_button().active());
  testing::press_key(dialogue, FL_Enter);
  EXPECT_FALSE(dialogue.shown());
}

// A settings file that cannot take the folder is reported: otherwise the backup at the next
// exit would silently not happen.
TEST_F(Edit_autobackup_dialogue_test, a_folder_that_cannot_be_stored_is_reported_and_not_shown_as_active) {
  Edit_autobackup_dialogue& dialogue = open_dialogue();
  // A folder with an entry now stands where the settings file was, so updating the settings file
  // fails.
  std::filesystem::remove(data_folder / "indstillinger.csv");
  std::filesystem::create_directories(data_folder / "indstillinger.csv" / "x");
  // Collects the message boxes shown while it lives, so the one error box can be read.
  const testing::Shown_boxes shown;
  const testing::Chosen_file chosen(backups.path().string());
  click(dialogue.activate_button());
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Fejl ved opsætning af automatisk sikkerhedskopiering");
  EXPECT_TRUE(shown.boxes[0].message.starts_with("Indstillingen kunne ikke gemmes:\nKunne ikke opdatere fil med "
                                                 "indstillinger"))
      << shown.boxes[0].message;
  EXPECT_STREQ(dialogue.status().label(), "Automatisk sikkerhedskopiering er deaktiveret");
  EXPECT_TRUE(dialogue.activate_button().active());
  // The fixture's in-memory user_files holds no folder either, so nothing is half stored.
  EXPECT_EQ(user_files.get_remembered_folder(autobackup_folder_key), std::filesystem::path());
}

}  // namespace
}  // namespace valnor
