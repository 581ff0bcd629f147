// The print dialogues as the real views and the menu open them in the real main window: each
// runs over the view, which stays as it was, with the window's title and menu bar.

#include "gui_support/gestures.h"
#include "gui_support/pixels.h"
#include "talvero_gui/daybook/daybook_panel.h"
#include "talvero_gui/ledger/ledger_views.h"
#include "talvero_gui/shell/main_window_fixture.h"
#include "talvero_gui/shell/metadata_panel.h"
#include "talvero_gui/vouchers/voucher_views.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::press_key;
using V = Now_showing_type;

const std::string print_title = "Talvero - udskrift";

// The main window as it stands behind a dialogue: its view, title and menu bar.
struct Behind {
  V showing = V::none;
  Panel* panel = nullptr;
  std::string title;
  bool menu_bar_shown = false;
  friend bool operator==(const Behind&, const Behind&) = default;
};

void PrintTo(const Behind& b, std::ostream* out) {
  *out << now_showing_text(b.showing) << ", \"" << b.title << "\", menulinje " << (b.menu_bar_shown ? "vist" : "væk");
}

class Print_dialogues_in_main_window_test : public testing::Main_window_test {
protected:
  void SetUp() override {
    Main_window_test::SetUp();
    install_metadata_view();
    install_daybook_view();
    install_voucher_views();
    install_ledger_views();
  }

  void TearDown() override {
    Main_window_test::TearDown();
    install_voucher_files_dialogue({});
    install_menu_dialogue(Command::print_account_sheets, {});
  }

  Behind behind() {
    return {window().showing(), window().shown_panel(), window().label() ? window().label() : "",
            window().menu_bar() && window().menu_bar()->visible_r()};
  }
};

// "Udskriv kontokort fra-til" over the account sheet: while its dialogue and then the print
// dialogue are open, the main window keeps the sheet, its title and its menu bar, and the same
// sheet is there when both have gone.
TEST_F(Print_dialogues_in_main_window_test, printing_account_sheets_leaves_the_shown_view_in_place) {
  open_new_book("Firma");
  window().show_daybook();
  testing::show_and_wait(window());
  choose("&Vis/K&ontokort");
  const Behind before = behind();
  ASSERT_EQ(before.showing, V::account);
  ASSERT_TRUE(before.menu_bar_shown);

  std::vector<Behind> seen;
  testing::Modal_answers answers({{"Talvero - Firma - Udskriv kontokort fra-til",
                                   [&](Fl_Window& dialogue) {
                                     seen.push_back(behind());
                                     testing::save_screenshot(window(), "kontokort_bag_udskriv_kontokort_fra_til");
                                     press_key(dialogue, FL_Enter);
                                   }},
                                  {print_title, [&](Fl_Window& dialogue) {
                                     seen.push_back(behind());
                                     press_key(dialogue, FL_Escape);
                                   }}});
  choose("Ud&skriv/Udskriv &kontokort fra-til");
  EXPECT_EQ(answers.windows_answered(), 2U);
  EXPECT_EQ(seen, (std::vector<Behind>{before, before}));
  EXPECT_EQ(behind(), before);
}

// ctrl+P in each view opens the print dialogue over the view, which stays as it is.
TEST_F(Print_dialogues_in_main_window_test, ctrl_p_prints_each_view_without_leaving_it) {
  struct Case {
    const char* menu_item;
    V kind;
  };
  const Case cases[] = {
      {"&Vis/S&tamdata for regnskab", V::metadata},
      {"&Vis/K&assekladde", V::daybook},
      {"&Vis/Kontop&lan", V::layout},
      {"&Vis/K&ontokort", V::account},
      {"&Vis/Posterings&journal", V::journal},
      {"&Vis/&Resultat og balance", V::balance},
      {"&Vis/&Bilagsfiler", V::vouchers},
      {"&Vis/&Momskoder", V::vat_codes},
      {"&Vis/O&versigt over anvendte bilagsnumre", V::transaction_numbers},
  };
  open_new_book("Firma");
  window().show_daybook();
  testing::show_and_wait(window());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu_item);
    choose(c.menu_item);
    const Behind before = behind();
    ASSERT_EQ(before.showing, c.kind);
    Behind seen;
    testing::Modal_answers answers({{print_title, [&](Fl_Window& dialogue) {
                                       seen = behind();
                                       press_key(dialogue, FL_Escape);
                                     }}});
    press_key(window(), 'p', FL_CTRL);
    EXPECT_TRUE(answers.answered());
    EXPECT_EQ(seen, before);
    EXPECT_EQ(behind(), before);
  }
}

}  // namespace
}  // namespace valnor
