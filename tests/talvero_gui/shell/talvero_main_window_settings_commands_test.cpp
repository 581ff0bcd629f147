/*
 * Drives the main window's settings commands the way a user would. Each test opens a book or a
 * view, arranges scripted answers for the modal dialogue the command is expected to open, runs the
 * command from the window's command table, and then checks what was stored, what the window shows
 * and which message boxes appeared. Modal_answers and Shown_boxes must exist before the command
 * runs, because the dialogues and boxes they catch appear during that call. Tests that change the
 * text size hold a Scoped_look_and_feel_change while they do so.
 */
#include "talvero_gui/shell/talvero_main_window.h"

#include "core/os_open_file.h"
#include "gui_support/dialogue_answers.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "main_window_fixture.h"
#include "support/temporary_folder.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_gui/shell/activate_debtor_accounting_dialogue.h"
#include "talvero_gui/shell/edit_company_information_dialogue.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Bar.H>

#include <gtest/gtest.h>

#include <string>

namespace valnor {
namespace {

using testing::choose_text_size;
using testing::click;
using testing::find_button;
using testing::type_into;
using V = Now_showing_type;

class Settings_commands_test : public testing::Main_window_test {
protected:
  // Looks the command up in the window's command table and calls it at once, so the answers
  // already in place catch the dialogue it opens.
  void run(Command command) { command_in(window().commands(), command)(); }

  // The settings file as the next start reads it.
  bool zoom_stored() const {
    // Only looks for a quoted "zoom" key anywhere in the file; the stored value itself is checked
    // through Talvero_user_files.
    return testing::read_file(data_folder() / "indstillinger.csv").find("\"zoom\"") != std::string::npos;
  }
};

TEST_F(Settings_commands_test, a_new_text_size_is_stored_and_the_window_rebuilt_in_it) {
  // Held for the whole test, since choosing "&stor" changes the shared ui_style zoom checked
  // below.
  const Scoped_look_and_feel_change trying_out;
  open_new_book("Firma");
  window().show_daybook();
  testing::show_and_wait(window());
  // Taken before any change, as the baseline that the larger text must exceed.
  const int normal_size = window().menu_bar()->textsize();
  {
    // The size in use again: nothing stored, nothing rebuilt.
    const Panel* panel = window().shown_panel();
    const testing::Modal_answers answer = choose_text_size("&almindelig");
    run(Command::text_size);
    EXPECT_EQ(answer.title(), "Talvero - Større/mindre tekst");
    EXPECT_EQ(window().shown_panel(), panel);
    // Passes when no settings file was written, or when the written one has no zoom entry.
    EXPECT_FALSE(std::filesystem::exists(data_folder() / "indstillinger.csv") && zoom_stored());
  }
  const testing::Modal_answers answer = choose_text_size("&stor");
  run(Command::text_size);
  // The "&stor" choice must reach both the running style and the settings file, which a fresh
  // Talvero_user_files reads back as 1.2.
  EXPECT_EQ(ui_style().zoom, 1.2);
  EXPECT_EQ(Talvero_user_files(data_folder()).get_zoom(), 1.2);
  EXPECT_GT(window().menu_bar()->textsize(), normal_size);
  EXPECT_EQ(window().showing(), V::daybook);
  EXPECT_TRUE(window().book().is_valid());
  testing::save_screenshot(window(), "hovedvindue_stor_tekst");
  // The rebuilt menu still runs its commands.
  testing::press_key(window(), '5', FL_ALT);
  EXPECT_EQ(window().showing(), V::journal);
}

TEST_F(Settings_commands_test, the_temporary_settings_are_set_and_the_view_comes_back) {
  open_new_book("Firma");
  window().show_daybook();
  // F12 closes the temporary-settings dialogue, and the test expects allow_account_type_change to
  // be set afterwards.
  const testing::Modal_answers answer = testing::answer_modal_with_key(FL_F + 12);
  run(Command::temporary_settings);
  EXPECT_EQ(answer.title(), "Talvero - midlertidige indstillinger");
  EXPECT_TRUE(window().temporary_settings().allow_account_type_change);
  EXPECT_EQ(window().showing(), V::daybook);
}

TEST_F(Settings_commands_test, the_debtor_module_is_activated_from_the_menu) {
  open_new_book("Firma");
  window().show_layout();
  testing::show_and_wait(window());
  const testing::Shown_boxes shown;
  const testing::Modal_answers activation([](Fl_Window& window) {
    auto& dialogue = dynamic_cast<Activate_debtor_accounting_dialogue&>(window);
    EXPECT_STREQ(dialogue.label(), "Talvero - Firma - Aktivér debitorregnskab");
    EXPECT_EQ(dialogue.account_field().get_text(), "5220");
    type_into(dialogue.invoice_number_field(), "1");
    // Set up inside the activation handler because saving the activation opens the company
    // dialogue as a second modal, nested in the first.
    const testing::Modal_answers company([](Fl_Window& company_window) {
      auto& company_dialogue = dynamic_cast<Edit_company_information_dialogue&>(company_window);
      // Each field gets its own key as its text, so the later check of "firmanavn" shows which
      // field was stored.
      for (const char* key : {"firmanavn", "cvr", "firmaadr", "firmabanknavn", "firmabankreg", "firmabankkonto"})
        type_into(company_dialogue.field(key), key);
      click(*find_button(company_dialogue, "&Gem"));
    });
    click(*find_button(dialogue, "&Gem"));
    EXPECT_TRUE(company.answered());
  });
  run(Command::activate_debtor_module);
  EXPECT_TRUE(activation.answered());
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].message, "Debitormodulet er aktiveret");
  EXPECT_TRUE(window().book().debtor_accounting_is_used());
  EXPECT_EQ(window().showing(), V::layout);
  const std::vector<std::string> active = testing::active_menu_items(*window().menu_bar());
  // After activation, the activate item must be gone from the active menu items and the
  // company-data item must appear exactly once.
  EXPECT_EQ(std::count(active.begin(), active.end(), "&Debitormodul > &Aktivér debitormodul"), 0);
  EXPECT_EQ(std::count(active.begin(), active.end(), "&Debitormodul > &Redigér faste fakturadata"), 1);

  // The company data from the menu, cancelled: the view comes back unchanged.
  const testing::Modal_answers company = testing::answer_modal_with("Fortryd (Esc)");
  run(Command::company_information);
  EXPECT_EQ(company.title(), "Talvero - Redigér faste fakturadata - Firma");
  EXPECT_EQ(window().showing(), V::layout);
  // The value typed during activation survives the cancelled edit.
  EXPECT_EQ(window().book().company_information().get("firmanavn"), "firmanavn");
}

TEST_F(Settings_commands_test, the_automatic_backup_folder_is_set_from_the_menu) {
  {
    // The buttons' long captions are drawn whole at the largest text size too.
    const Scoped_look_and_feel_change trying_out;
    // Scales the shared style before the dialogue is built, so its layout is checked at 1.4.
    rescale_ui_style(ui_style(), 1.4);
    const testing::Modal_answers answer([](Fl_Window& dialogue) {
      testing::expect_readable_layout(dialogue);
      testing::save_screenshot(dialogue, "automatisk_sikkerhedskopiering_stor_tekst");
      testing::press_key(dialogue, FL_Escape);
    });
    run(Command::automatic_backup_setup);
    EXPECT_TRUE(answer.answered());
  }
  const testing::Temporary_folder backups;
  // Answers the folder chooser with the temporary folder, so activating stores that path under
  // autobackup_folder_key.
  const testing::Chosen_file chosen(backups.path().string());
  const testing::Modal_answers answer([](Fl_Window& dialogue) {
    testing::expect_readable_layout(dialogue);
    click(*find_button(dialogue, "&Aktivér automatisk sikkerhedskopiering"));
    click(*find_button(dialogue, "OK (Enter)"));
  });
  run(Command::automatic_backup_setup);
  EXPECT_EQ(answer.title(), "Talvero - opsætning af automatisk sikkerhedskopiering");
  EXPECT_EQ(Talvero_user_files(data_folder()).get_remembered_folder(autobackup_folder_key), backups.path());
}

TEST_F(Settings_commands_test, help_opens_the_installations_help_page_and_about_shows_the_texts) {
  std::vector<std::filesystem::path> opened;
  // Records the path instead of handing it to the desktop; returning false reports a failed open.
  // The previous opener is restored right after F1 so that later code uses it again.
  const Os_open_file_function previous = replace_os_open_file([&opened](const std::filesystem::path& path, const Not_shown&) {
    opened.push_back(path);
    return false;
  });
  const testing::Shown_boxes shown;
  testing::press_key(window(), FL_F + 1);
  replace_os_open_file(previous);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].filename(), "Talvero.html");
  EXPECT_EQ(opened[0].parent_path().filename(), "help");
  // A page the desktop cannot open is only logged.
  EXPECT_TRUE(shown.boxes.empty());

  const testing::Modal_answers answer = testing::answer_modal_with("OK (Enter)");
  run(Command::about);
  EXPECT_EQ(answer.title(), "Talvero - Om Talvero");
  ASSERT_FALSE(answer.texts().empty());
  // The first text of the about box must be the version line.
  EXPECT_TRUE(answer.texts()[0].starts_with("Talvero version ")) << answer.texts()[0];
}

}  // namespace
}  // namespace valnor
