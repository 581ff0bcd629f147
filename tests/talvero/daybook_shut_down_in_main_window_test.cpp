// The real daybook in the real main window when a signal asks the program to end.

#include "gui_support/gestures.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_gui/daybook/daybook_panel.h"
#include "talvero_gui/daybook/daybook_table.h"
#include "talvero_gui/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::clicking;

class Daybook_shut_down_test : public testing::Main_window_test {
protected:
  void SetUp() override {
    Main_window_test::SetUp();
    install_daybook_view();
  }

  static std::vector<Daybook_entry> stored_daybook(const std::filesystem::path& book_folder) {
    return read_daybook_file(book_folder / "kassekladde.csv", "kassekladde");
  }
};

// The request comes while the posting asks whether to print the posted lines, when the table
// still shows them: they are the journal's, and saving them as the daybook would post them a
// second time.
TEST_F(Daybook_shut_down_test, a_signal_after_a_posting_saves_no_posted_line_into_the_daybook) {
  Book& book = open_new_book("Firma");
  const std::filesystem::path folder = book.folder();
  window().temporary_settings().allow_old_vouchers = true;
  book.update_daybook({{"1", "2024-03-05", "Salg", "5310", "", "125,00", "", "1100"}});
  window().show_daybook();
  // The line's text typed anew, as the user mends a line before posting it.
  auto* panel = dynamic_cast<Daybook_panel*>(window().shown_panel());
  ASSERT_NE(panel, nullptr);
  panel->table().cursor_to(0, Daybook_table::text);
  for (const char key : std::string("Salg kontant")) testing::press_key(window(), key);
  testing::press_key(window(), FL_Enter);
  ASSERT_TRUE(panel->table().dirty());
  std::vector<Daybook_entry> daybook_while_asked;
  std::size_t journal_while_asked = 0;
  const testing::Modal_answers user(
      {{"Talvero fandt mulige fejltagelser i kassekladden", clicking("&Ja, det er meningen!")},
       {"Talvero", [&](Fl_Window&) {
          window().shut_down_on_request();
          daybook_while_asked = stored_daybook(folder);
          journal_while_asked = book.journal().entries().size();
        }}});
  testing::press_key(window(), FL_F + 10);
  EXPECT_EQ(user.titles(), (std::vector<std::string>{"Talvero fandt mulige fejltagelser i kassekladden", "Talvero"}));
  EXPECT_TRUE(daybook_while_asked.empty()) << daybook_while_asked.front().tekst;
  ASSERT_TRUE(testing::run_until([&] { return !window().shown(); }));

  EXPECT_TRUE(stored_daybook(folder).empty()) << stored_daybook(folder).front().tekst;
  const Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  const Book reopened(&window().user_files(), &backup_settings, &temporary_settings, std::string("Firma"));
  EXPECT_TRUE(reopened.daybook().empty());
  EXPECT_EQ(reopened.journal().entries().size(), journal_while_asked);
}

}  // namespace
}  // namespace valnor
