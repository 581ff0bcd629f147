#include "talvero_gui/ledger/ledger_views.h"

#include "gui_support/dialogue_answers.h"
#include "talvero_gui/ledger/account_sheet_panel.h"
#include "talvero_gui/ledger/journal_panel.h"
#include "talvero_gui/selection/account_number_input_field.h"
#include "talvero_gui/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace valnor {
namespace {

// The program's main window with the ledger library's views and dialogue in place of the
// stand-ins, as start-up installs them.
class Ledger_views_in_main_window_test : public testing::Main_window_test {
protected:
  void SetUp() override {
    Main_window_test::SetUp();
    install_ledger_views();
  }

  void TearDown() override {
    install_menu_dialogue(Command::print_account_sheets, {});
    Main_window_test::TearDown();
  }

  bool offered(const std::string& item) {
    const std::vector<std::string> active = testing::active_menu_items(*window().menu_bar());
    return std::find(active.begin(), active.end(), item) != active.end();
  }
};

// The library's menu items are offered in an open book, and an account asked for by another
// view (the daybook's "Vis Konto") opens on its sheet over the book's period. The sheet and
// the journal title the window by what they show.
TEST_F(Ledger_views_in_main_window_test, the_menu_offers_the_views_and_an_account_asked_for_opens_its_sheet) {
  const char* const items[] = {"&Vis > K&ontokort", "&Vis > Posterings&journal", "Ud&skriv > Udskriv &kontokort fra-til"};
  Book& book = open_new_book("Firma");
  window().show_daybook();
  for (const char* item : items) EXPECT_TRUE(offered(item)) << item;

  const Chart_of_accounts& chart = book.chart_of_accounts();
  const Account_number account = chart.next_posting_account(chart.first_posting_account());
  window().show_specific_account(account);
  auto* sheet = dynamic_cast<Account_sheet_panel*>(window().shown_panel());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->account_field().get_text(), account.to_text());
  EXPECT_EQ(sheet->from_field().get_text(), "2024-01-01");
  EXPECT_EQ(sheet->to_field().get_text(), "2024-12-31");
  EXPECT_EQ(std::string(window().label()),
            "Talvero - Firma - Konto " + account.to_text() + ": " + chart.find_account(account).name());

  command_in(window().commands(), Command::journal)();
  EXPECT_NE(dynamic_cast<Journal_panel*>(window().shown_panel()), nullptr);
  EXPECT_EQ(std::string(window().label()), "Talvero - Firma - Posteringsjournal - posteringsorden");

  const testing::Modal_answers cancel = testing::answer_modal_with("Fortryd (Esc)");
  command_in(window().commands(), Command::print_account_sheets)();
  EXPECT_EQ(cancel.title(), "Talvero - Firma - Udskriv kontokort fra-til");
  EXPECT_NE(dynamic_cast<Journal_panel*>(window().shown_panel()), nullptr) << "the view comes back";
}

}  // namespace
}  // namespace valnor
