// The voucher files' dialogue and view as start-up installs them, reached from the real
// daybook in the real main window.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/voucher_fixtures.h"
#include "talvero_gui/daybook/daybook_panel.h"
#include "talvero_gui/shell/main_window_fixture.h"
#include "talvero_gui/vouchers/daybook_vouchers_table.h"
#include "talvero_gui/vouchers/voucher_views.h"
#include "talvero_gui/vouchers/vouchers_panel.h"
#include "talvero_gui/vouchers/vouchers_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::press_key;

// Modal_answers picks out dialogues by their title, so this text must match the title of the
// warnings dialogue exactly.
const char* const warnings_title = "Talvero fandt mulige fejltagelser i kassekladden";

// Builds on the main window fixture. SetUp installs the daybook view and then the voucher views,
// which F4 in the daybook depends on. TearDown passes an empty value to
// install_voucher_files_dialogue after the base teardown has run.
class Voucher_files_in_main_window_test : public testing::Main_window_test {
protected:
  void SetUp() override {
    Main_window_test::SetUp();
    install_daybook_view();
    install_voucher_views();
  }

  void TearDown() override {
    Main_window_test::TearDown();
    install_voucher_files_dialogue({});
  }

  // The warnings that checking the daybook (F8) shows, declined.
  std::string warnings_of_check() {
    // The warnings dialogue is answered with the button whose label is given. Its texts are
    // collected by answers, which stays empty when no warnings dialogue appears.
    testing::Modal_answers answers(std::map<std::string, std::string>{{warnings_title, "Hov - det er en fejl! (Esc)"}});
    press_key(window(), FL_F + 8);
    // Only the first collected text is returned. An empty string means the check found nothing to
    // warn about.
    return answers.texts().empty() ? std::string() : answers.texts().front();
  }
};

TEST_F(Voucher_files_in_main_window_test, a_file_attached_through_f4_ends_the_warning_of_its_voucher_and_is_posted) {
  Book& book = open_new_book("Firma");
  window().temporary_settings().allow_old_vouchers = true;
  // Two entries, transactions 1 and 2. Neither has a voucher file yet, so the first check must
  // warn about both.
  book.update_daybook({{"1", "2024-03-05", "Salg", "5310", "", "125,00", "", "1100"},
                       {"2", "2024-03-06", "Husleje", "2340", "", "500,00", "", "5310"}});
  const testing::Temporary_folder sources;
  // This is the file that the chooser below hands to the dialogue.
  testing::write_file(sources / "kvittering.pdf", testing::pdf_bytes);
  window().show_daybook();

  const std::string before = warnings_of_check();
  EXPECT_NE(before.find("Der er ingen bilagsfil for bilag 1\n"), std::string::npos) << before;
  EXPECT_NE(before.find("Der er ingen bilagsfil for bilag 2\n"), std::string::npos) << before;

  // F4 opens the dialogue through the view catalogue; the user attaches a file, gives it
  // voucher 1 and goes back with Escape.
  {
    // While chooser lives, the file chooser returns this path instead of asking. That is how F4
    // inside the dialogue gets its file.
    const testing::Chosen_file chooser((sources / "kvittering.pdf").string());
    // The lambda runs inside the voucher files dialogue. F4 attaches the chosen file, which must
    // give exactly one row. The cursor goes to its first cell, and typing 1 and pressing Enter
    // gives the file transaction 1. Escape closes the dialogue.
    testing::Modal_answers in_dialogue({{"Talvero - Firma - Bilagsfiler hørende til kassekladden", [](Fl_Window& dialogue) {
                                           press_key(dialogue, FL_F + 4);
                                           auto* table = testing::find_widget<Daybook_vouchers_table>(dialogue);
                                           ASSERT_NE(table, nullptr);
                                           ASSERT_EQ(table->number_rows(), 1);
                                           table->cursor_to(0, 0);
                                           table->take_focus();
                                           press_key(dialogue, '1');
                                           press_key(dialogue, FL_Enter);
                                           press_key(dialogue, FL_Escape);
                                         }}});
    press_key(window(), FL_F + 4);
    // answered() shows that the dialogue actually opened and the lambda ran.
    EXPECT_TRUE(in_dialogue.answered());
  }
  ASSERT_EQ(book.daybook_vouchers().voucher_list().size(), 1u);
  // The attached file is now a daybook voucher numbered 1, which is what ends the first warning.
  EXPECT_EQ(book.daybook_vouchers().voucher_list().begin()->transaction_number.to_text(), "1");

  const std::string after = warnings_of_check();
  EXPECT_EQ(after.find("Der er ingen bilagsfil for bilag 1\n"), std::string::npos) << after;
  EXPECT_NE(after.find("Der er ingen bilagsfil for bilag 2\n"), std::string::npos) << after;

  // Posted, the file moves into the journal's files, which Vis -> Bilagsfiler lists.
  {
    // Voucher 2 still warns, so posting with F10 shows the warnings dialogue, and it is accepted
    // here. Shown_boxes answers any message box titled Talvero with the value 2.
    testing::Modal_answers answers(std::map<std::string, std::string>{{warnings_title, "&Ja, det er meningen!"}});
    testing::Shown_boxes boxes;
    boxes.answers["Talvero"] = 2;
    press_key(window(), FL_F + 10);
  }
  // After posting, the voucher has left the daybook's list and is in the book's journal vouchers.
  ASSERT_EQ(book.vouchers().voucher_list().size(), 1u);
  // Alt+9 switches the main window to the vouchers list checked below.
  press_key(window(), '9', FL_ALT);
  ASSERT_EQ(window().showing(), Now_showing_type::vouchers);
  auto* panel = dynamic_cast<Vouchers_panel*>(window().shown_panel());
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->table().number_rows(), 1);
  // Column 1 of the only row carries the posted voucher's text, which ends with the original file
  // name.
  EXPECT_EQ(panel->table().get_plain_text(0, 1), "bilag 0001-1 kvittering.pdf");
}

}  // namespace
}  // namespace valnor
