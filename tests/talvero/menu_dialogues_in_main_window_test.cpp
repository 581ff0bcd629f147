// The dialogues that the main window's menus open, over the real views: while one is open the
// window keeps its view, its title and its menu bar behind it; afterwards the view is there
// again, built from the book as the dialogue left it.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/pixels.h"
#include "support/temporary_folder.h"
#include "talvero_engine/invoicing/invoice_test_support.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_gui/daybook/daybook_panel.h"
#include "talvero_gui/daybook/daybook_table.h"
#include "talvero_gui/debtors/debtor_views.h"
#include "talvero_gui/ledger/ledger_views.h"
#include "talvero_gui/shell/activate_debtor_accounting_dialogue.h"
#include "talvero_gui/shell/main_window_fixture.h"
#include "talvero_gui/shell/metadata_panel.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/vouchers/voucher_views.h"
#include "ui_toolkit/style/ui_style.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {
namespace {

using testing::clicking;
using testing::pressing;
using V = Now_showing_type;

// The main window as it stands behind a dialogue: its view, title and menu bar, and what its
// client area shows.
struct Behind {
  V showing = V::none;
  std::string title;
  bool menu_bar_shown = false;
  std::vector<unsigned char> client_area;
  friend bool operator==(const Behind&, const Behind&) = default;
};

void PrintTo(const Behind& b, std::ostream* out) {
  *out << now_showing_text(b.showing) << ", \"" << b.title << "\", menulinje " << (b.menu_bar_shown ? "vist" : "væk")
       << ", billede " << std::hash<std::string_view>()(std::string_view(
                              reinterpret_cast<const char*>(b.client_area.data()), b.client_area.size()));
}

class Menu_dialogues_in_main_window_test : public testing::Main_window_test {
protected:
  void SetUp() override {
    Main_window_test::SetUp();
    install_metadata_view();
    install_daybook_view();
    install_voucher_views();
    install_ledger_views();
    install_debtor_views();
  }

  void TearDown() override {
    Main_window_test::TearDown();
    install_voucher_files_dialogue({});
    for (const Command command : {Command::issue_invoice, Command::record_invoice, Command::print_account_sheets})
      install_menu_dialogue(command, {});
  }

  // A book of 2024 with the company's fixed invoice data whole, and with the debtor module
  // when asked, open in the window on its daybook.
  Book& open_company_book(const std::string& name, bool debtor_module) {
    testing::Book_content content = testing::invoice_book_content();
    content.company_information.set("firmabanknavn", "Nordbank");
    if (!debtor_module) content.debtor_settings = Debtor_settings();
    return open_new_book_with(name, content);
  }

  Behind behind() {
    return {window().showing(), window().label() ? window().label() : "",
            window().menu_bar() && window().menu_bar()->visible_r(),
            testing::read_pixels(*window().client_area()).rgb};
  }

  // Records what stands behind each window before the step answers it; behind the first, the
  // main window is saved as the screenshot named.
  std::vector<testing::Modal_answers::Step> looking_behind(std::vector<testing::Modal_answers::Step> steps,
                                                           std::vector<Behind>& seen, const std::string& screenshot) {
    for (testing::Modal_answers::Step& step : steps)
      step.action = [this, &seen, screenshot, answer = step.action](Fl_Window& dialogue) {
        if (seen.empty()) testing::save_screenshot(window(), screenshot);
        seen.push_back(behind());
        answer(dialogue);
      };
    return steps;
  }
};

// Each dialogue of the menus over a view of an open book. While it is open, and the windows
// that follow it, the main window shows the view as it was, under the view's title and the
// menu bar; a file chooser too. Once all have closed, the view is there as it was, and
// Escape goes where it went before.
TEST_F(Menu_dialogues_in_main_window_test, every_dialogue_of_the_menus_stands_over_the_view) {
  struct Case {
    const char* view;
    const char* item;
    std::vector<testing::Modal_answers::Step> windows;
    // Whether a file chooser comes after the windows.
    bool chooser;
    // What the book must hold for the item to be offered.
    std::function<void(Book&)> prepare = nullptr;
  };
  const Case cases[] = {
      {"&Vis/Kontop&lan",
       "F&unktioner/&Afslut regnskab",
       {{"Talvero", clicking("Ja, afslu&t regnskabet")}, {"Talvero - Firma - Afslut regnskab", pressing(FL_Escape)}},
       false},
      {"&Vis/K&assekladde",
       "F&unktioner/&Importér fil med efterposteringer fra foregående regnskabsperiode",
       {{"Talvero", clicking("Fors&tået, fortsæt")}},
       true},
      {"&Vis/Fa&kturaer/Kreditnotaer",
       "&Debitormodul/&Ny faktura/kreditnota",
       {{"Talvero - Firma - Ny faktura/kreditnota", pressing(FL_Escape)}},
       false},
      {"&Vis/&Resultat og balance",
       "&Debitormodul/&Bogfør eksisterende faktura/kreditnota",
       {{"Talvero - Firma - Bogfør eksisterende faktura/kreditnota", pressing(FL_Escape)}},
       false},
      {"&Vis/S&tamdata for regnskab",
       "&Debitormodul/&Redigér faste fakturadata",
       {{"Talvero - Redigér faste fakturadata - Firma", pressing(FL_Escape)}},
       false},
      {"&Vis/Posterings&journal",
       "&Indstillinger/&Midlertidige indstillinger",
       {{"Talvero - midlertidige indstillinger", pressing(FL_Escape)}},
       false},
      {"&Debitormodul/&Kunder",
       "&Indstillinger/&Opsætning af automatisk sikkerhedskopiering",
       {{"Talvero - opsætning af automatisk sikkerhedskopiering", pressing(FL_Escape)}},
       false},
      {"&Debitormodul/&Varer",
       "&Indstillinger/Større/mindre &tekst",
       {{"Talvero - Større/mindre tekst", pressing(FL_Escape)}},
       false},
      {"&Debitormodul/K&undekonto", "&Hjælp/&Om Talvero", {{"Talvero - Om Talvero", pressing(FL_Escape)}}, false},
      {"&Vis/&Bilagsfiler", "Ud&skriv/Udskriv", {{"Talvero - udskrift", pressing(FL_Escape)}}, false},
      {"&Vis/K&ontokort",
       "Ud&skriv/Udskriv &kontokort fra-til",
       {{"Talvero - Firma - Udskriv kontokort fra-til", pressing(FL_Enter)},
        {"Talvero - udskrift", pressing(FL_Escape)}},
       false},
      // Last: the daybook warns of such entries each time it is shown.
      {"&Vis/&Momskoder", "F&unktioner/&Eksportér fil med efterposteringer", {}, true, [](Book& book) {
         book.append_post_close_daybook_entries(
             {{"9", "2024-12-30", "Efterpostering", "5310", "", "100,00", "", "1100"}});
       }},
  };
  open_company_book("Firma", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    if (c.prepare) c.prepare(window().book());
    choose(c.view);
    const Behind before = behind();
    const V previous = window().previously_showing();
    ASSERT_NE(before.showing, V::none);
    ASSERT_TRUE(before.menu_bar_shown);

    std::vector<Behind> seen;
    const testing::Modal_answers user(
        looking_behind(c.windows, seen, "hovedvindue_bag_menudialog_" + std::to_string(&c - cases)));
    const testing::Chosen_file chooser("", [&] { seen.push_back(behind()); });
    choose(c.item);
    EXPECT_EQ(user.titles().size(), c.windows.size());
    EXPECT_EQ(chooser.start_folders.size(), c.chooser ? 1U : 0U);
    ASSERT_EQ(seen.size(), c.windows.size() + (c.chooser ? 1U : 0U));
    for (const Behind& standing : seen) EXPECT_EQ(standing, before);
    EXPECT_EQ(behind(), before);
    EXPECT_NE(window().shown_panel(), nullptr);
    EXPECT_EQ(now_showing_text(window().previously_showing()), now_showing_text(previous));
  }
}

// A dialogue that changes the book: what the daybook holds typed is in the book before the
// dialogue opens, and the view shown afterwards holds what the dialogue did.
TEST_F(Menu_dialogues_in_main_window_test, the_view_after_a_dialogue_shows_what_it_changed) {
  // Lines typed into the daybook, then the import of entries posted after a close.
  Book& book = open_company_book("Firma", true);
  auto* daybook = dynamic_cast<Daybook_panel*>(window().shown_panel());
  ASSERT_NE(daybook, nullptr);
  daybook->table().cursor_to(0, Daybook_table::text);
  for (const char key : std::string("Husleje")) testing::press_key(window(), key);
  testing::press_key(window(), FL_Enter);
  ASSERT_TRUE(daybook->table().dirty());
  const testing::Temporary_folder files;
  const std::vector<Daybook_entry> late = {{"9", "2024-12-30", "Efterpostering", "5310", "", "100,00", "", "1100"}};
  write_daybook_file(files / "efterposteringer.csv", late);
  std::vector<Daybook_entry> in_the_book;
  {
    std::vector<Behind> seen;
    const testing::Modal_answers user(
        looking_behind({{"Talvero", clicking("Fors&tået, fortsæt")}}, seen, "kassekladde_bag_import"));
    const testing::Chosen_file chosen((files / "efterposteringer.csv").string(), [&] { in_the_book = book.daybook(); });
    choose("F&unktioner/&Importér fil med efterposteringer fra foregående regnskabsperiode");
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].showing, V::daybook);
  }
  ASSERT_EQ(in_the_book.size(), 1U);
  EXPECT_EQ(in_the_book[0].tekst, "Husleje");
  ASSERT_EQ(book.daybook().size(), 2U);
  EXPECT_EQ(book.daybook()[0].tekst, "Husleje");
  EXPECT_EQ(book.daybook()[1], late[0]);
  EXPECT_EQ(window().showing(), V::daybook);
  daybook = dynamic_cast<Daybook_panel*>(window().shown_panel());
  ASSERT_NE(daybook, nullptr);
  EXPECT_EQ(daybook->table().get_plain_text(0, Daybook_table::text), "Husleje");
  EXPECT_EQ(daybook->table().get_plain_text(1, Daybook_table::text), "Efterpostering");

  // The debtor module switched on from the master data, which then show its next invoice
  // number; at the largest text size.
  window().file_open_handler();
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  window().build_window();
  open_company_book("Uden debitormodul", false);
  choose("&Vis/S&tamdata for regnskab");
  ASSERT_NE(dynamic_cast<Metadata_panel*>(window().shown_panel()), nullptr);
  EXPECT_EQ(dynamic_cast<Metadata_panel*>(window().shown_panel())->invoice_number_field(), nullptr);
  const Behind before = behind();
  std::vector<Behind> seen;
  const testing::Shown_boxes boxes;
  const testing::Modal_answers user(looking_behind(
      {{"Talvero - Uden debitormodul - Aktivér debitorregnskab",
        [](Fl_Window& window) {
          auto& dialogue = dynamic_cast<Activate_debtor_accounting_dialogue&>(window);
          testing::type_into(dialogue.invoice_number_field(), "7");
          testing::click(*testing::find_button(dialogue, "&Gem"));
        }},
       // The fixed invoice data are whole already.
       {"Talvero - Redigér faste fakturadata - Uden debitormodul", clicking("Fortryd (Esc)")}},
      seen, "stamdata_bag_aktiver_debitormodul"));
  choose("&Debitormodul/&Aktivér debitormodul");
  EXPECT_EQ(boxes.titles(), std::vector<std::string>{"Talvero"});
  ASSERT_EQ(seen.size(), 2U);
  for (const Behind& standing : seen) EXPECT_EQ(standing, before);
  EXPECT_TRUE(window().book().debtor_accounting_is_used());
  EXPECT_EQ(window().showing(), V::metadata);
  auto* metadata = dynamic_cast<Metadata_panel*>(window().shown_panel());
  ASSERT_NE(metadata, nullptr);
  ASSERT_NE(metadata->invoice_number_field(), nullptr);
  EXPECT_EQ(metadata->invoice_number_field()->get_text(), "F7");
}

// The commands that close the open book first, the new book and the backups and restores: the
// book list, which they end on, stands behind their dialogues.
TEST_F(Menu_dialogues_in_main_window_test, commands_that_close_the_book_show_the_book_list_behind_their_dialogues) {
  struct Case {
    const char* item;
    std::vector<testing::Modal_answers::Step> windows;
    bool chooser;
  };
  const Case cases[] = {
      {"&Filer/Opret &nyt regnskab", {{"Opret nyt regnskab", pressing(FL_Escape)}}, false},
      {"&Filer/Opret s&ikkerhedskopi/Enkelt &regnskab",
       {{"Vælg regnskab, der skal sikkerhedskopieres", clicking("Fortryd (Esc)")}},
       false},
      {"&Filer/Opret s&ikkerhedskopi/S&ystem", {}, true},
      {"&Filer/In&dlæs fra sikkerhedskopi/Enkelt &regnskab", {}, true},
      {"&Filer/In&dlæs fra sikkerhedskopi/Enkelt regnskab fra s&ystemsikkerhedskopi", {}, true},
      {"&Filer/In&dlæs fra sikkerhedskopi/Gendan &alt fra systemsikkerhedskopi",
       {{"Talvero", clicking("Ja, Sle&t")}},
       true},
  };
  open_company_book("Firma", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    if (!window().book().is_valid()) open_book("Firma");
    window().show_daybook();
    std::vector<Behind> seen;
    const testing::Modal_answers user(
        looking_behind(c.windows, seen, "regnskabsliste_bag_" + std::to_string(&c - cases)));
    const testing::Chosen_file chooser("", [&] { seen.push_back(behind()); });
    choose(c.item);
    EXPECT_EQ(user.titles().size(), c.windows.size());
    ASSERT_EQ(seen.size(), c.windows.size() + (c.chooser ? 1U : 0U));
    for (const Behind& standing : seen) {
      EXPECT_EQ(standing.showing, V::select);
      EXPECT_EQ(standing.title, "Talvero - Vælg regnskab");
      EXPECT_TRUE(standing.menu_bar_shown);
    }
    EXPECT_FALSE(window().book().is_valid());
    ASSERT_TRUE(testing::run_until([this] { return window().showing() == V::select; }));
  }
}

}  // namespace
}  // namespace valnor
