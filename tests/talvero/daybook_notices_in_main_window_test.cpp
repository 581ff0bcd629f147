// The real daybook in the real main window: what stands behind its notices and its question
// after a posting.

#include "gui_support/gestures.h"
#include "gui_support/pixels.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_gui/daybook/daybook_panel.h"
#include "talvero_gui/daybook/daybook_table.h"
#include "talvero_gui/shell/main_window_fixture.h"
#include "talvero_gui/shell/view_titles.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::clicking;
using Texts = std::vector<std::string>;

const Daybook_entry sale{"1", "2024-03-05", "Salg", "1100", "", "", "6.250,00", "5300"};

class Daybook_notices_test : public testing::Main_window_test {
protected:
  void SetUp() override {
    Main_window_test::SetUp();
    install_daybook_view();
  }

  Daybook_panel* shown_daybook() { return dynamic_cast<Daybook_panel*>(window().shown_panel()); }

  // What stood behind each box: the window's title, and whether the daybook was on screen.
  testing::Modal_answers::Action looking_behind(Texts& titles, int& daybooks, const std::string& screenshot) {
    return [this, &titles, &daybooks, screenshot](Fl_Window&) {
      titles.push_back(window().label());
      if (shown_daybook() && shown_daybook()->visible_r()) ++daybooks;
      if (!screenshot.empty() && titles.size() == 1) testing::save_screenshot(window(), screenshot);
    };
  }
};

// A closed book's notices stand over its daybook under the book's title, when the book is
// opened; going back to the daybook does not tell them again, opening the book anew does.
TEST_F(Daybook_notices_test, a_closed_books_notices_stand_over_its_daybook_once_for_each_opening) {
  Book& book = open_new_book("Butik 2024");
  book.append_post_close_daybook_entries({sale});
  book.set_closed();
  const std::string title = *view_title(Now_showing_type::daybook, "Butik 2024");
  const Texts notices{"Efterposteringer skal overføres!", "Regnskabet er afsluttet"};

  Texts behind;
  int daybooks = 0;
  {
    testing::Modal_answers answers({{notices[0], clicking("Luk")}, {notices[1], clicking("Luk")}});
    answers.look = looking_behind(behind, daybooks, "afsluttet_regnskab_besked");
    window().show_daybook();
    EXPECT_EQ(answers.titles(), notices);
  }
  EXPECT_EQ(behind, (Texts{title, title}));
  EXPECT_EQ(daybooks, 2);

  {
    testing::Modal_answers answers(std::map<std::string, std::string>{{notices[0], "Luk"}, {notices[1], "Luk"}});
    window().show_journal(Transaction_or_invoice_number());
    window().show_daybook();
    window().show_view_again();
    EXPECT_FALSE(answers.answered()) << answers.title();
  }
  ASSERT_NE(shown_daybook(), nullptr);

  window().drop_current_book();
  open_book("Butik 2024");
  {
    testing::Modal_answers answers(std::map<std::string, std::string>{{notices[0], "Luk"}, {notices[1], "Luk"}});
    window().show_daybook();
    EXPECT_EQ(answers.titles(), notices);
  }
}

// While the posting asks whether to print, the daybook shows what the book now holds: no
// posted line, and each balance counted once.
TEST_F(Daybook_notices_test, the_question_after_a_posting_stands_over_the_emptied_daybook) {
  Book& book = open_new_book("Firma");
  window().temporary_settings().allow_old_vouchers = true;
  book.update_daybook({sale});
  window().show_daybook();
  Daybook_panel* panel = shown_daybook();
  ASSERT_NE(panel, nullptr);
  const std::string expected_balance_line = "5300, Kasse: D 6.250,00";

  int rows_while_asked = -1;
  std::string balances_while_asked;
  const testing::Modal_answers user(
      {{"Talvero fandt mulige fejltagelser i kassekladden", clicking("&Ja, det er meningen!")},
       {"Talvero", [&](Fl_Window& question) {
          rows_while_asked = panel->table().number_rows();
          char* text = panel->balance_display().buffer()->text();
          balances_while_asked = text;
          std::free(text);
          testing::save_screenshot(window(), "bogført_kassekladde_spørgsmål");
          clicking("&Nej")(question);
        }}});
  testing::press_key(window(), FL_F + 10);
  EXPECT_EQ(user.titles(), (Texts{"Talvero fandt mulige fejltagelser i kassekladden", "Talvero"}));
  EXPECT_EQ(rows_while_asked, 1);
  EXPECT_NE(balances_while_asked.find(expected_balance_line + "\n"), std::string::npos) << balances_while_asked;
  EXPECT_TRUE(book.daybook().empty());
}

}  // namespace
}  // namespace valnor
