// Accounts from a standard chart, and ERST numbers from a standard chart or another book, in
// the chart-of-accounts view.

#include "talvero_engine/installation_test_support.h"
#include "talvero_engine/ledger/erst_number_update.h"
#include "talvero_gui/ledger/layout_panel.h"
#include "talvero_gui/ledger/layout_panel_table.h"
#include "talvero_gui/ledger/ledger_view_fixture.h"
#include "talvero_gui/ledger/multi_account_selection_table.h"
#include "talvero_gui/shell/simple_selection_table.h"
#include "ui_toolkit/selection/selection_window.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Box_answers;
using testing::Ledger_view_test;

const char* const add_question = "Hvilken kontoplan skal konti tilføjes fra?";
const char* const add_choice = "Vælg en eller flere konti, der skal tilføjes";
const char* const erst_question = "Hvilken kontoplan skal ERST-kontonumre opdateres fra?";
const char* const book_question = "Hvilket regnskab skal ERST-kontonumre kopieres fra?";
const char* const add_error = "Fejl ved tilføjelse af konti";
const char* const erst_error = "Fejl ved opdatering af ERST-kontonumre";

const std::string chart_header =
    "\"Kontonummer\";\"Tekst\";\"Kontotype\";\"Genvej\";\"Momskode\";\"Sum fra\";\"Saldo i kladdevindue\";"
    "\"ERST kontonummer\"\n";

// Accounts to add; the book has 1100 already.
const std::string accounts_to_add = chart_header +
                                    "\"1100\";\"Salg\";\"i\";;;;;\n"
                                    "\"1150\";\"Salg af licenser\";\"i\";;\"S25\";;;\"1010\"\n"
                                    "\"1160\";\"Andre indtægter\";\"i\";;;;;\n";

// ERST numbers for the book's accounts, and in the comments what becomes of each.
const std::string erst_numbers = chart_header +
                                 "\"1100\";\"Salg\";\"i\";;;;;\"1010\"\n"      // the book's own: nothing to do
                                 "\"1110\";\"Salg EU\";\"i\";;;;;\"1010\"\n"   // replaces 1150: asked
                                 "\"1120\";\"Salg udland\";\"i\";;;;;\"1100\"\n"  // replaces 1200: asked
                                 "\"1150\";\"Licenser\";\"i\";;;;;\"1050\"\n"  // the book's has none: taken
                                 "\"5310\";\"Bank\";\"a\";;;;;\"1010\"\n";     // an income row for the bank: refused

std::vector<std::string> list_of(Fl_Window& window) {
  const Simple_selection_table& table = dynamic_cast<Selection_window<Simple_selection_table>&>(window).table();
  std::vector<std::string> texts;
  for (int row = 0; row < table.number_rows(); ++row) texts.push_back(table.get_plain_text(row, 0));
  return texts;
}

// The list's entry after the cursor's, as a user chooses it.
testing::Modal_answers::Action choosing_row(int row) {
  return [row](Fl_Window& window) {
    for (int step = 0; step < row; ++step) testing::press_key(window, FL_Down);
    testing::press_key(window, FL_Enter);
  };
}

class Standard_charts_view_test : public Ledger_view_test {
protected:
  // The book "Firma" over the standard chart with a new income account 1150 without an ERST
  // number, in an installation whose charts folder holds the entries.
  Layout_panel& show_chart(std::initializer_list<const char*> chart_entries) {
    charts_ = std::make_unique<testing::Charts_installation>(chart_entries);
    for (const auto& [name, content] : {std::pair{"a.csv", &accounts_to_add}, std::pair{"b.CSV", &erst_numbers}})
      if (std::filesystem::exists(charts_->charts() / name)) testing::write_file(charts_->charts() / name, *content);
    charts_installation_ = std::make_unique<Held_installation>(*charts_);
    host.use_installation(charts_installation_->installation);
    return show_view<Layout_panel>(Now_showing_type::layout);
  }

  void TearDown() override {
    Ledger_view_test::TearDown();
    host.use_installation(installation);
  }

  Book& open_firma() {
    open_new_book("Firma").add_account(Account_description(Account_number(1150), "Licenser", Account_type::income,
                                                           "", "", Account_number(), false, Erst_account_number()));
    return book();
  }

  int erst_of(int number) { return static_cast<int>(account(number).erst_account_number().value()); }

private:
  // An installation can be neither copied nor moved.
  struct Held_installation {
    explicit Held_installation(const testing::Charts_installation& charts) : installation(charts.installation()) {}
    Installation installation;
  };

  std::unique_ptr<testing::Charts_installation> charts_;
  std::unique_ptr<Held_installation> charts_installation_;
};

// Both lists hold the standard charts, greatest name first, whatever the case of ".csv"; the
// ERST list offers another book first. Cancelling either changes nothing.
TEST_F(Standard_charts_view_test, the_standard_charts_are_offered_greatest_first) {
  open_firma();
  show_chart({"a.csv", "b.CSV", "readme.txt", "gammel/"});
  const std::string stored = chart_file();
  std::vector<std::string> add_list, erst_list;
  testing::Shown_boxes boxes;
  const testing::Modal_answers answer({{add_question, [&](Fl_Window& window) {
                                          add_list = list_of(window);
                                          testing::save_screenshot(window, "tilfoej_konti_kontoplaner");
                                          testing::click_button_or_close(window, "Fortryd (Esc)");
                                        }},
                                       {erst_question, [&](Fl_Window& window) {
                                          erst_list = list_of(window);
                                          testing::press_key(window, FL_Escape);
                                        }}});
  testing::press_key(window(), FL_Insert);
  testing::press_key(window(), FL_F + 12);
  EXPECT_EQ(answer.windows_answered(), 2u);
  EXPECT_EQ(add_list, (std::vector<std::string>{"b.CSV", "a.csv"}));
  EXPECT_EQ(erst_list, (std::vector<std::string>{Erst_number_update::other_book_choice, "b.CSV", "a.csv"}));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(chart_file(), stored);
}

// At the largest text size both choice windows stay on the screen with their buttons whole.
TEST_F(Standard_charts_view_test, the_choice_windows_fit_at_the_largest_text_size) {
  const Scoped_look_and_feel_change largest;
  rescale_ui_style(ui_style(), 1.4);
  open_firma();
  show_chart({"a.csv", "b.CSV"});
  const std::string stored = chart_file();
  const auto fits = [](const char* name, const std::vector<const char*>& captions) {
    return [name, captions](Fl_Window& window) {
      EXPECT_LE(window.w(), 1280) << name;
      EXPECT_LE(window.h(), 1024) << name;
      for (const char* caption : captions) {
        const Fl_Button* button = testing::find_button(window, caption);
        ASSERT_NE(button, nullptr) << caption;
        int text_width = 0, text_height = 0;
        button->measure_label(text_width, text_height);
        EXPECT_LE(text_width, button->w()) << caption;
        EXPECT_LE(button->x() + button->w(), window.w()) << caption;
      }
      testing::save_screenshot(window, name);
    };
  };
  const testing::Modal_answers answer(
      {{add_question,
        [&](Fl_Window& window) {
          fits("tilfoej_konti_kontoplaner_stor_tekst", {"Fortryd (Esc)", "OK (Enter)"})(window);
          choosing_row(1)(window);
        }},
       {add_choice, [&](Fl_Window& window) {
          fits("tilfoej_konti_stor_tekst", {"Udskriv (ctrl+P)", "Fortryd (Esc)", "OK (Enter)"})(window);
          testing::press_key(window, FL_Escape);
        }}});
  testing::press_key(window(), FL_Insert);
  EXPECT_EQ(answer.windows_answered(), 2u);
  EXPECT_EQ(chart_file(), stored);
}

TEST_F(Standard_charts_view_test, an_installation_without_standard_charts_is_named_as_such) {
  open_firma();
  show_chart({"readme.txt"});
  testing::Shown_boxes boxes;
  testing::press_key(window(), FL_Insert);
  testing::press_key(window(), FL_F + 12);
  EXPECT_EQ(boxes.titles(), (std::vector<std::string>{add_error, erst_error}));
  for (const Message_box& box : boxes.boxes)
    EXPECT_EQ(box.message, "Talvero er ikke korrekt installeret: kontoplaner ikke fundet");
}

// Two accounts of which the book has one: neither is added. Then the two new ones are, and the
// cursor goes to the last.
TEST_F(Standard_charts_view_test, accounts_from_a_standard_chart_are_added_all_or_none) {
  open_new_book("Firma");
  host.contexts().chart_position = Account_number(1130);
  Layout_panel& panel = show_chart({"a.csv", "b.CSV"});
  const std::string stored = chart_file();
  std::vector<std::string> chosen_at_start;
  {
    testing::Shown_boxes boxes;
    const testing::Modal_answers answer({{add_question, choosing_row(1)},
                                         {add_choice, [&](Fl_Window& window) {
                                            auto& list = dynamic_cast<Selection_window<Multi_account_selection_table>&>(window);
                                            for (const Account_description& a : list.table().get_result())
                                              chosen_at_start.push_back(a.number().to_text());
                                            testing::save_screenshot(window, "tilfoej_konti");
                                            testing::press_key(window, FL_Up);
                                            testing::press_key(window, FL_Down, FL_SHIFT);
                                            testing::press_key(window, FL_Enter);
                                          }}});
    testing::click(*testing::find_button(panel, "Tilføj konti fra standardkontoplan (INS)"));
    EXPECT_EQ(answer.windows_answered(), 2u);
    ASSERT_EQ(boxes.titles(), std::vector<std::string>{add_error});
    EXPECT_EQ(boxes.boxes[0].message, "Konto 1100 findes allerede i kontoplanen");
  }
  // The window opened on the first account from the view's cursor on.
  EXPECT_EQ(chosen_at_start, std::vector<std::string>{"1150"});
  EXPECT_EQ(chart_file(), stored);
  EXPECT_EQ(account(1100).name(), "Salg af ydelser, Danmark");

  {
    testing::Shown_boxes boxes;
    const testing::Modal_answers answer({{add_question, choosing_row(1)}, {add_choice, [](Fl_Window& window) {
                                           testing::press_key(window, FL_Down, FL_SHIFT);
                                           testing::press_key(window, FL_Enter);
                                         }}});
    testing::press_key(window(), FL_Insert);
    EXPECT_TRUE(boxes.boxes.empty());
  }
  EXPECT_EQ(account(1150).name(), "Salg af licenser");
  EXPECT_EQ(account(1150).erst_account_number(), Erst_account_number(1010));
  EXPECT_EQ(account(1160).name(), "Andre indtægter");
  EXPECT_EQ(panel.table().get_result(), Account_number(1160));
}

// The numbers of a standard chart: the user answers for each that replaces one of the book's,
// and for one the authority's chart does not allow; all are saved together at the end.
TEST_F(Standard_charts_view_test, erst_numbers_from_a_standard_chart_are_taken_as_the_user_answers) {
  open_firma();
  Layout_panel& panel = show_chart({"a.csv", "b.CSV"});
  {
    // "O&verskriv" for 1110, "&Behold nuværende" for 1120, "O&verskriv" for 5310, and on after
    // its refusal.
    Box_answers boxes({3, 2, 3, 2});
    const testing::Modal_answers answer({{erst_question, choosing_row(1)}});
    testing::press_key(window(), FL_F + 12);
    EXPECT_TRUE(answer.answered());
    ASSERT_EQ(boxes.boxes.size(), 4u);
    EXPECT_EQ(boxes.boxes[0].message,
              "Konto 1110, Salg af ydelser til virksomheder i EU,\n har ERST-konto 1150, Salg af ydelser udland, EU\n"
              "Skal dette overskrives med ERST-konto\n1010, Salg af varer og ydelser\n?");
    EXPECT_EQ(boxes.boxes[0].buttons, (std::array<std::string, 3>{"Afbryd (Esc)", "&Behold nuværende", "O&verskriv"}));
    EXPECT_TRUE(boxes.boxes[1].message.starts_with("Konto 1120, Salg af ydelser uden for EU,\n")) << boxes.boxes[1].message;
    EXPECT_TRUE(boxes.boxes[2].message.starts_with("Konto 5310, Bank,\n har ERST-konto 6480, Bankkonto\n"))
        << boxes.boxes[2].message;
    EXPECT_TRUE(boxes.boxes[3].message.starts_with("Fejl ved opdatering af konto 5310, Bank\n med ERST-konto 1010, "
                                                   "Salg af varer og ydelser:\nKonto 5310 henviser til ERST-konto 1010"))
        << boxes.boxes[3].message;
    EXPECT_EQ(boxes.boxes[3].buttons, (std::array<std::string, 3>{"Afbryd (Esc)", "&Ignorér fejlen og fortsæt", ""}));
  }
  EXPECT_EQ(erst_of(1100), 1010);
  EXPECT_EQ(erst_of(1110), 1010);
  EXPECT_EQ(erst_of(1120), 1200);
  EXPECT_EQ(erst_of(1150), 1050);
  EXPECT_EQ(erst_of(5310), 6480);
  EXPECT_EQ(erst_of(1190), 0);
  // The table shows them, the cursor where it was.
  const Layout_panel_table& table = panel.table();
  int row = 0;
  while (table.get_plain_text(row, 0) != "1150") ++row;
  EXPECT_EQ(table.get_plain_text(row, Chart_of_accounts_rows::erst_account_column), "1050");
}

// "Afbryd (Esc)" keeps what was answered before it; a save that fails keeps the chart as it was.
TEST_F(Standard_charts_view_test, an_erst_update_stopped_keeps_the_numbers_before_and_a_failed_save_none) {
  open_firma();
  show_chart({"a.csv", "b.CSV"});
  {
    Box_answers boxes({3, 1});
    const testing::Modal_answers answer({{erst_question, choosing_row(1)}});
    testing::press_key(window(), FL_F + 12);
    EXPECT_EQ(boxes.boxes.size(), 2u);
  }
  EXPECT_EQ(erst_of(1110), 1010);
  EXPECT_EQ(erst_of(1150), 0);

  const std::string stored = chart_file();
  {
    // 1110 has its number now: "O&verskriv" for 1120, "&Behold nuværende" for 5310.
    const testing::Unwritable_file full_disk(book().folder() / "kontoplan.csv");
    Box_answers boxes({3, 2});
    const testing::Modal_answers answer({{erst_question, choosing_row(1)}});
    testing::press_key(window(), FL_F + 12);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes.back().title, erst_error);
    EXPECT_TRUE(boxes.boxes.back().message.starts_with("Fejl ved skrivning af ")) << boxes.boxes.back().message;
  }
  EXPECT_EQ(chart_file(), stored);
  EXPECT_EQ(erst_of(1150), 0);
}

// Another book's chart is read under its lock and through its checksum: a book in use (the open
// one itself) and a damaged chart are refused with their reasons, and nothing changes.
TEST_F(Standard_charts_view_test, erst_numbers_from_another_book_are_read_only_when_it_is_free_and_whole) {
  {
    testing::Book_content content;
    std::istringstream chart(erst_numbers);
    content.chart = read_chart_of_accounts(chart);
    const Book source = new_book("Kilde", content);
  }
  open_firma();
  show_chart({"a.csv", "b.CSV"});
  const std::string stored = chart_file();
  std::vector<std::string> books;
  {
    testing::Shown_boxes boxes;
    const testing::Modal_answers answer({{erst_question, choosing_row(0)}, {book_question, [&](Fl_Window& window) {
                                           books = list_of(window);
                                           choosing_row(0)(window);
                                         }}});
    testing::press_key(window(), FL_F + 12);
    EXPECT_EQ(answer.windows_answered(), 2u);
    ASSERT_EQ(boxes.titles(), std::vector<std::string>{erst_error});
    EXPECT_EQ(boxes.boxes[0].message, "Regnskabet 'Firma' kunne ikke åbnes - det er i brug");
  }
  EXPECT_EQ(books, (std::vector<std::string>{"Firma", "Kilde"}));
  EXPECT_EQ(chart_file(), stored);
  {
    Box_answers boxes({3, 2, 2});
    const testing::Modal_answers answer({{erst_question, choosing_row(0)}, {book_question, choosing_row(1)}});
    testing::press_key(window(), FL_F + 12);
    EXPECT_EQ(boxes.boxes.size(), 3u);
  }
  EXPECT_EQ(erst_of(1110), 1010);
  EXPECT_EQ(erst_of(1150), 1050);

  // Kilde's chart changed behind the program's back: its checksum no longer fits.
  const std::filesystem::path kilde_chart = data / "1" / "kontoplan.csv";
  testing::write_file(kilde_chart, erst_numbers + "\"1170\";\"Ny\";\"i\";;;;;\"1010\"\n");
  const std::string before = chart_file();
  {
    testing::Shown_boxes boxes;
    const testing::Modal_answers answer({{erst_question, choosing_row(0)}, {book_question, choosing_row(1)}});
    testing::press_key(window(), FL_F + 12);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, erst_error);
    EXPECT_EQ(boxes.boxes[0].message, "Fejl ved læsning af fil med kontoplan, \"" + kilde_chart.string() +
                                          "\":\nKonsistenscheck fejlede for filen \"" + kilde_chart.string() + "\"");
  }
  EXPECT_EQ(chart_file(), before);
}

}  // namespace
}  // namespace valnor
