#include "talvero_gui/shell/talvero_main_window.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "main_window_fixture.h"
#include "support/file_faults.h"
#include "support/log_capture.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_engine/year_end/year_end_test_support.h"
#include "talvero_gui/shell/book_close_dialogue.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/shell/simple_selection_table.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/dialogues/file_choosers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::clicking;
using testing::press_key;
using testing::pressing;
using testing::type_into;
using V = Now_showing_type;

constexpr const char* dialogue_title = "Talvero - Firma 2024 - Afslut regnskab";
const std::vector<Daybook_entry> late_entries = {
    Daybook_entry{"9", "2024-12-30", "Efterpostering", "5310", "", "100,00", "", "1100"},
    Daybook_entry{"10", "2024-12-31", "Renter", "5310", "", "", "12,50", "2990"}};

class Year_end_commands_test : public testing::Main_window_test {
protected:
  void run(Command command) { command_in(window().commands(), command)(); }

  // The book of 2024, open on its chart of accounts: a view the commands must come back to.
  Book& open_on_chart(const std::string& name = "Firma 2024") {
    Book& book = open_book(name);
    window().show_layout();
    return book;
  }

  // A book of 2024 in the data folder with the daybook given.
  void create_book_with(const std::string& name, const std::vector<Daybook_entry>& daybook) {
    Talvero_user_files user_files(data_folder());
    const Backup_settings backup_settings;
    Temporary_settings temporary_settings;
    Book(&user_files, &backup_settings, &temporary_settings, name, testing::period_start, testing::period_end,
         testing::standard_chart(), testing::standard_vat_codes(), daybook, {}, {}, {}, {}, {});
  }

  fs::path file(const std::string& name) const { return files_ / name; }
  const fs::path& file_folder() const { return files_.path(); }

private:
  testing::Temporary_folder files_;
};

TEST_F(Year_end_commands_test, declining_the_close_changes_nothing_not_even_the_view) {
  create_book("Firma 2024");
  open_on_chart();
  const Panel* panel = window().shown_panel();
  const testing::Shown_boxes shown;  // answers "Nej, fortryd (Esc)"
  run(Command::year_end_close);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_TRUE(shown.boxes[0].message.starts_with("Du er i gang med at (års)afslutte regnskabet")) << shown.boxes[0].message;
  EXPECT_EQ(shown.boxes[0].buttons[0], "Nej, fortryd (Esc)");
  EXPECT_EQ(shown.boxes[0].buttons[1], "Ja, afslu&t regnskabet");
  EXPECT_EQ(window().shown_panel(), panel);
  EXPECT_FALSE(window().book().closed());
}

TEST_F(Year_end_commands_test, a_completed_close_names_both_books_and_shows_the_book_list) {
  create_book("Firma 2024");
  testing::store_journal(window().user_files().get_book_folder("Firma 2024"), testing::year_of_trade);
  open_on_chart();
  testing::Shown_boxes shown;
  shown.answers["Talvero"] = 2;
  const testing::Modal_answers user({{dialogue_title, [](Fl_Window& dialogue) {
                                        testing::save_screenshot(dialogue, "afslut_regnskab_fra_menuen");
                                        testing::press_key(dialogue, FL_Enter);
                                      }}});
  run(Command::year_end_close);
  EXPECT_EQ(user.windows_answered(), 1u);
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[1].title, "Regnskabet er afsluttet");
  EXPECT_TRUE(shown.boxes[1].message.starts_with(
      "Regnskabet \"Firma 2024\" er nu afsluttet\nog regnskabet \"Firma 2025\" er oprettet for næste "
      "regnskabsperiode.\n\nPrimoposterne for det ny regnskab er indsat som kladdeposter\n"))
      << shown.boxes[1].message;
  EXPECT_EQ(window().showing(), V::select);
  EXPECT_FALSE(window().book().is_valid());
  EXPECT_EQ(window().user_files().get_book_names(), (std::vector<std::string>{"Firma 2024", "Firma 2025"}));
  EXPECT_TRUE(window().changed_books().contains("Firma 2024"));
  EXPECT_TRUE(open_book("Firma 2024").closed());
  EXPECT_FALSE(open_book("Firma 2025").daybook().empty());
}

// Once the change that closes the year stands, a file of it that then cannot be changed (the
// index, made immutable) no longer ends the program after the notice: the notice, the one box,
// says what was left and how the user finishes it; no book is listed half changed, and the
// window goes on with no view, in a state its menu knows. Once the file can be written,
// "Åbn eksisterende regnskab" finishes the close and lists both books whole.
TEST_F(Year_end_commands_test, a_close_left_unfinished_is_told_and_the_window_goes_on) {
  const std::string index = (data_folder() / "index.csv").string();
  // The window, and with it the remote backup, is up before the books are made, so that none
  // of them is queued yet: dropped after the close, the closed book is queued then, and its
  // copy must not tidy away the files that wait for the close to be finished.
  testing::show_and_wait(window());
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    const bool large = zoom > 1.0;
    const std::string closing = large ? "Firma 2024 stor tekst" : "Firma 2024";
    const std::string next = large ? "Firma 2025 ny stor tekst" : "Firma 2025 ny";
    const std::string screenshot_suffix = large ? "_stor_tekst" : "";
    create_book(closing);
    testing::store_journal(window().user_files().get_book_folder(closing), testing::year_of_trade);
    open_on_chart(closing);
    const auto look_and_close = [&screenshot_suffix](const std::string& screenshot) {
      return [&screenshot_suffix, screenshot](Fl_Window& box) {
        testing::save_screenshot(box, screenshot + screenshot_suffix);
        testing::expect_readable_layout(box);
        clicking("Luk")(box);
      };
    };
    {
      const testing::Log_capture log;
      const testing::Unchangeable_file unchangeable(index);
      const testing::Modal_answers user(
          {{"Talvero", clicking("Ja, afslu&t regnskabet")},
           {"Talvero - " + closing + " - Afslut regnskab",
            [&next](Fl_Window& window) {
              auto& dialogue = dynamic_cast<Book_close_dialogue&>(window);
              type_into(dialogue.name_field(), next);
              press_key(dialogue, FL_Enter);
            }},
           {"Regnskabet er afsluttet", look_and_close("afslutning_ikke_skrevet_faerdig")},
           // A box after the notice is one too many; closed, so the test goes on to say so.
           {"", clicking("Luk")}});
      // "Funktioner" -> "Afslut regnskab", as the menu runs it.
      const Fl_Menu_Item* item = window().menu_bar()->find_item("F&unktioner/&Afslut regnskab");
      ASSERT_NE(item, nullptr);
      window().menu_bar()->picked(item);
      ASSERT_EQ(user.titles(), (std::vector<std::string>{"Talvero", "Talvero - " + closing + " - Afslut regnskab",
                                                         "Regnskabet er afsluttet"}));
      std::string notice;
      for (const std::string& text : user.all_texts()[2]) notice += text + "\n";
      EXPECT_NE(notice.find("Afslutningen kunne dog ikke skrives helt færdig: \"" + index +
                            "\" kunne ikke ændres.\nDer er ikke adgang til at skrive her.\n"
                            "Afslutningen står ved magt. Når der igen kan skrives til datamappen, gør du den færdig\n"
                            "med \"Filer\"->\"Åbn eksisterende regnskab\".\n"),
                std::string::npos)
          << notice;
      // The menu names what the notice names.
      EXPECT_NE(window().menu_bar()->find_item("&Filer/Åbn &eksisterende regnskab"), nullptr);
      // Nothing half changed is listed: the window shows no view, titled as such, and its menu
      // offers what can be done without a book.
      testing::save_screenshot(window(), "efter_afslutning_ikke_skrevet_faerdig" + screenshot_suffix);
      EXPECT_TRUE(window().shown());
      EXPECT_EQ(window().showing(), V::none);
      EXPECT_STREQ(window().label(), "Talvero");
      EXPECT_EQ(window().book_select_table(), nullptr);
      EXPECT_FALSE(window().book().is_valid());
      const std::vector<std::string> offered = testing::active_menu_items(*window().menu_bar());
      for (const char* item : {"&Filer > Åbn &eksisterende regnskab", "&Filer > Opret &nyt regnskab",
                               "&Filer > In&dlæs fra sikkerhedskopi > Enkelt &regnskab"})
        EXPECT_NE(std::ranges::find(offered, item), offered.end()) << item;
      EXPECT_EQ(std::ranges::find_if(offered, [](const std::string& item) { return item.starts_with("&Vis"); }),
                offered.end());
      EXPECT_EQ(log.text().find("unexpected Now_showing_type"), std::string::npos) << log.text();
    }

    // Ctrl+O, "Åbn eksisterende regnskab".
    press_key(window(), 'o', FL_CTRL);
    EXPECT_EQ(window().showing(), V::select);
    ASSERT_NE(window().book_select_table(), nullptr);
    std::vector<std::string> listed;
    for (int row = 0; row < window().book_select_table()->number_rows(); ++row)
      listed.push_back(window().book_select_table()->get_plain_text(row, 0));
    EXPECT_NE(std::ranges::find(listed, closing), listed.end());
    EXPECT_NE(std::ranges::find(listed, next), listed.end());
    EXPECT_TRUE(open_book(closing).closed());
    EXPECT_FALSE(open_book(next).daybook().empty());
    window().file_open_handler();
  }
}

// A close that does not happen leaves the book open on the view the user came from.
TEST_F(Year_end_commands_test, a_close_cancelled_or_refused_shows_the_view_again) {
  struct Case {
    const char* description;
    std::vector<Daybook_entry> daybook;
    std::vector<testing::Modal_answers::Step> user;
    std::vector<std::string> titles;
    bool mark_fails;
  };
  const Case cases[] = {
      {"cancelled", {}, {{dialogue_title, clicking("Fortryd (Esc)")}}, {"Talvero"}, false},
      {"a line not posted",
       {Daybook_entry{"", "", "Husleje", "", "", "", "", ""}},
       {},
       {"Talvero", "Fejl ved afslutning af regnskab"},
       false},
      {"the mark fails, then cancelled",
       {},
       {{dialogue_title, pressing(FL_Enter)}, {dialogue_title, pressing(FL_Escape)}},
       {"Talvero", "Fejl ved afslutning af regnskab"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const std::string name = std::string("Firma 2024 ") + c.description;
    create_book_with(name, c.daybook);
    Book& book = open_on_chart(name);
    std::optional<testing::Unwritable_file> unwritable;
    if (c.mark_fails) unwritable.emplace(book.folder() / "stamdata.csv");
    testing::Shown_boxes shown;
    shown.answers["Talvero"] = 2;
    std::vector<testing::Modal_answers::Step> steps = c.user;
    for (auto& step : steps) step.title = "Talvero - " + name + " - Afslut regnskab";
    // Without steps, no dialogue may come at all.
    std::optional<testing::Modal_answers> user;
    if (steps.empty())
      user.emplace(std::map<std::string, std::string>{});
    else
      user.emplace(steps);
    run(Command::year_end_close);
    unwritable.reset();
    EXPECT_EQ(user->windows_answered(), steps.size());
    EXPECT_EQ(shown.titles(), c.titles);
    EXPECT_EQ(window().showing(), V::layout);
    EXPECT_EQ(window().book().name(), name);
    EXPECT_FALSE(window().book().closed());
    EXPECT_FALSE(window().user_files().book_exists("Firma 2025"));
  }
}

// What was posted into the closed book afterwards goes out to a file and into the next period's
// daybook.
TEST_F(Year_end_commands_test, post_close_entries_are_exported_and_imported_again) {
  create_book("Firma 2024");
  create_book("Firma 2025");
  Book& closed = open_on_chart();
  closed.set_closed();
  closed.append_post_close_daybook_entries(late_entries);
  const fs::path exported = file("efterposteringer.csv");
  {
    const testing::Shown_boxes shown;
    const testing::Chosen_file chosen(exported.string());
    run(Command::export_post_close_entries);
    EXPECT_TRUE(shown.boxes.empty());
  }
  EXPECT_EQ(read_daybook_file(exported, "kladdeposter"), late_entries);
  EXPECT_FALSE(window().book().has_post_close_daybook_entries());
  EXPECT_EQ(window().showing(), V::layout);
  EXPECT_EQ(window().user_files().get_remembered_folder(post_close_entries_folder_key), file_folder());

  window().file_open_handler();
  open_on_chart("Firma 2025");
  testing::Shown_boxes shown;
  shown.answers["Talvero"] = 2;  // "Fors&tået, fortsæt"
  const testing::Chosen_file chosen(exported.string());
  run(Command::import_post_close_entries);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].buttons[1], "Fors&tået, fortsæt");
  EXPECT_EQ(chosen.start_folders, std::vector<fs::path>{file_folder()});
  EXPECT_EQ(window().showing(), V::daybook);
  EXPECT_EQ(window().book().daybook(), late_entries);
}

TEST_F(Year_end_commands_test, an_import_declined_cancelled_or_refused_leaves_the_daybook_as_it_was) {
  create_book("Firma 2024");
  struct Case {
    const char* description;
    int answer;
    std::string chosen;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"declined", 1, file("efterposteringer.csv").string(), {"Talvero"}},
      {"no file chosen", 2, "", {"Talvero"}},
      {"a file that went meanwhile", 2, file("efterposteringer.csv").string(),
       {"Talvero", "Fejl ved indlæsning af fil med kladdeposter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    open_on_chart();
    testing::Shown_boxes shown;
    shown.answers["Talvero"] = c.answer;
    std::optional<testing::Chosen_file> chosen;
    if (!c.chosen.empty()) chosen.emplace(c.chosen);
    const File_chooser_function previous =
        c.chosen.empty() ? replace_file_chooser([](const File_chooser_request&) { return File_chooser_answer{}; })
                         : File_chooser_function();
    run(Command::import_post_close_entries);
    if (c.chosen.empty()) replace_file_chooser(previous);
    EXPECT_EQ(shown.titles(), c.titles);
    EXPECT_EQ(window().showing(), V::layout);
    EXPECT_TRUE(window().book().daybook().empty());
    window().file_open_handler();
  }
}

}  // namespace
}  // namespace valnor
