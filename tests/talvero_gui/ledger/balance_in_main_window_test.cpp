#include "talvero_gui/ledger/balance_panel.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/pixels.h"
#include "talvero_gui/ledger/balance_table.h"
#include "talvero_gui/shell/main_window_fixture.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/shell/view_contexts.h"

#include <FL/Fl.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace valnor {
namespace {

using Balance_in_main_window_test = testing::Main_window_test;

// The view in the program's own window, on the installation's chart and standard chart: offered
// in the menu, titled by its period, and leading to the account sheet through the window.
TEST_F(Balance_in_main_window_test, result_and_balance_is_offered_and_leads_to_an_accounts_sheet) {
  install_balance_view();
  Book& book = open_new_book("Firma");
  window().temporary_settings().allow_old_vouchers = true;
  bool posted = false;
  Daybook_voucher_set moved;
  book.commit_daybook_and_vouchers({{"1", "2024-03-05", "Salg", "5310", "", "125,00", "", "1100"}},
                                   book.daybook_vouchers(), posted, moved);
  ASSERT_TRUE(posted);
  window().show_daybook();
  const std::vector<std::string> active = testing::active_menu_items(*window().menu_bar());
  EXPECT_NE(std::find(active.begin(), active.end(), "&Vis > &Resultat og balance"), active.end());

  testing::press_key(window(), '6', FL_ALT);
  ASSERT_EQ(window().showing(), Now_showing_type::balance);
  EXPECT_STREQ(window().label(), "Talvero - Firma - Resultat og balance for perioden 2024-01-01 til 2024-12-31");
  auto& panel = dynamic_cast<Balance_panel&>(*window().shown_panel());
  testing::save_screenshot(window(), "balance_in_main_window");
  // The view fills the client area under the menu bar, its last row of controls on screen too.
  EXPECT_EQ(panel.y() + panel.h(), window().h());
  const Fl_Group& controls = *panel.child(1)->as_group();
  for (int i = 0; i < controls.children(); ++i)
    EXPECT_LE(controls.child(i)->y() + controls.child(i)->h(), window().h()) << controls.child(i)->label();

  // Every account of the standard chart with entries has its standard account: F11 goes
  // straight to the question.
  {
    testing::Shown_boxes boxes;
    testing::press_key(window(), FL_F + 11);
    EXPECT_EQ(boxes.titles(), std::vector<std::string>{"Talvero"});
  }

  Balance_table& table = panel.table();
  int bank = -1;
  for (int row = 0; row < table.number_rows(); ++row)
    if (table.get_plain_text(row, 0) == "5310") bank = row;
  ASSERT_GE(bank, 0);
  table.cursor_to(bank, 0);
  testing::press_key(window(), FL_Right);
  testing::click(*testing::find_button(panel, "Vis &konto"));
  ASSERT_TRUE(testing::run_until([&] { return window().showing() == Now_showing_type::account; }));
  EXPECT_EQ(window().contexts().account_sheet.account, Account_or_invoice_number(Account_number(5310)));
  // The balance context kept the account for the way back.
  EXPECT_EQ(window().contexts().balance.current_account, Account_number(5310));
}

// "Større/mindre tekst" at the largest size: the window grows in both directions, within the
// screen, and the balance shows as many rows as at the normal size.
TEST_F(Balance_in_main_window_test, the_largest_text_grows_the_window_within_the_screen) {
  install_balance_view();
  const Scoped_look_and_feel_change trying_out;
  open_new_book("Firma");
  window().show_daybook();
  testing::show_and_wait(window());
  testing::press_key(window(), '6', FL_ALT);
  ASSERT_EQ(window().showing(), Now_showing_type::balance);
  const auto shown_rows = [this] {
    int top = 0, bottom = 0, left = 0, right = 0;
    dynamic_cast<Balance_panel&>(*window().shown_panel()).table().visible_cells(top, bottom, left, right);
    return bottom - top + 1;
  };
  const int normal_width = window().w();
  const int normal_height = window().h();
  const int normal_rows = shown_rows();

  const testing::Modal_answers answer = testing::choose_text_size("&endnu større");
  command_in(window().commands(), Command::text_size)();
  ASSERT_TRUE(answer.answered());
  ASSERT_EQ(window().showing(), Now_showing_type::balance);
  ASSERT_TRUE(testing::run_until([this] { return window().visible() && !window().damage(); }));
  testing::save_screenshot(window(), "balance_endnu_stoerre_tekst");
  int screen_x = 0, screen_y = 0, screen_w = 0, screen_h = 0;
  Fl::screen_work_area(screen_x, screen_y, screen_w, screen_h, 0);
  EXPECT_GT(window().w(), normal_width);
  EXPECT_GT(window().h(), normal_height);
  EXPECT_GE(window().x(), screen_x);
  EXPECT_GE(window().y(), screen_y);
  EXPECT_LE(window().x() + window().w(), screen_x + screen_w);
  EXPECT_LE(window().y() + window().h(), screen_y + screen_h);
  EXPECT_GE(shown_rows(), normal_rows);
}

}  // namespace
}  // namespace valnor
