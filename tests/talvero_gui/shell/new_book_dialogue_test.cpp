/*
 * Drives New_book_dialogue over the data folder of the Book_dialogue_test fixture. Each test fills
 * in a name, a period and a chart choice, presses Enter or Escape, and then checks three things:
 * the book the dialogue fills in, the message boxes shown, and what is left in the data folder.
 * The chart choice lists the installation's standard charts, then an item to copy another book's
 * chart, then one to read a file of the user's own. Every refusal must leave the dialogue open
 * with its input, and nothing made.
 */
#include "talvero_gui/shell/new_book_dialogue.h"

#include "book_dialogue_fixture.h"
#include "gui_support/dialogue_answers.h"
#include "gui_support/pixels.h"
#include "talvero_engine/data_folder_test_support.h"
#include "talvero_engine/data_folder/standard_charts.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::press_key;
using testing::type_into;

// "<number> <name>" of every account, in number order.
std::vector<std::string> accounts_of(const Chart_of_accounts& chart) {
  std::vector<std::string> accounts;
  // Comparing these strings compares two charts by number and name alone, whatever file or book
  // each came from.
  for (const auto& [number, account] : chart.account_descriptions())
    accounts.push_back(number.to_text() + " " + account.name());
  return accounts;
}

// Everything in the data folder but its settings and the locks, which come and go with use.
std::vector<std::string> data_folder_entries(const fs::path& folder) {
  std::vector<std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Names starting "~" are locks, as "~1.lock" in the lock test, and "indstillinger" the
    // settings.
    if (!name.starts_with("~") && !name.starts_with("indstillinger")) entries.push_back(name);
  }
  // directory_iterator gives no set order, so the entries are sorted before before-and-after
  // comparisons.
  std::sort(entries.begin(), entries.end());
  return entries;
}

class New_book_dialogue_test : public testing::Book_dialogue_test {
protected:
  // The dialogue on screen, over an empty book of the test's.
  New_book_dialogue& open_dialogue() {
    // The tests read the outcome from the fixture's book, which is valid only once the dialogue
    // has made a book. A new call replaces and destroys the previous dialogue.
    dialogue_ = std::make_unique<New_book_dialogue>(installation, backup_settings, temporary_settings, user_files,
                                                    book);
    testing::show_and_wait(*dialogue_);
    return *dialogue_;
  }

  // Types the name and the period and chooses the chart item.
  void fill_in(const std::string& name, const std::string& start, const std::string& end, int chart_item = 0) {
    type_into(dialogue_->name_field(), name);
    type_into(dialogue_->start_field(), start);
    type_into(dialogue_->end_field(), end);
    // Sets the choice directly, without a user event; the default 0 is the first standard chart.
    dialogue_->chart_choice().value(chart_item);
  }

  // The standard charts come first, so the copy item's index is their count. With two charts, copy
  // is 2 and the own file is 3, matching the texts checked below.
  int copy_item() const { return static_cast<int>(Standard_charts(installation).names().size()); }
  int own_file_item() const { return copy_item() + 1; }

  // Filled in by the dialogue; tests reset it when they need a fresh round.
  Book book;

private:
  const Modal_scope scope_;
  std::unique_ptr<New_book_dialogue> dialogue_;
};

TEST_F(New_book_dialogue_test, a_book_is_made_from_each_standard_chart_with_the_installations_vat_codes) {
  const Standard_charts charts(installation);
  ASSERT_EQ(charts.names(),
            (std::vector<std::string>{"Handelsvirksomhed ApS.csv", "Servicevirksomhed, enkeltmand.csv"}));
  const Vat_codes vat_codes(installation.vat_codes_file());
  for (std::size_t index = 0; index < charts.names().size(); ++index) {
    SCOPED_TRACE(charts.names()[index]);
    // Reset each round so the validity check below can only be met by this round's dialogue.
    book = Book();
    New_book_dialogue& dialogue = open_dialogue();
    const Fl_Choice& choice = dialogue.chart_choice();
    ASSERT_EQ(choice.size(), 5);  // the items and the menu's end
    EXPECT_STREQ(choice.text(0), "Handelsvirksomhed ApS.csv");
    EXPECT_STREQ(choice.text(2), "-- Kopiér kontoplan fra et eksisterende regnskab --");
    EXPECT_STREQ(choice.text(3), "-- Indlæs egen kontoplan fra fil (LÆS VEJLEDNINGEN FØRST!) --");
    EXPECT_EQ(choice.value(), 0);
    const std::string name = "Bog " + std::to_string(index);
    // The chart item is the loop index, since the standard charts open the choice in the order of
    // names().
    fill_in(name, "1/1 2024", "31/12 2024", static_cast<int>(index));
    if (index == 0) testing::save_screenshot(dialogue, "nyt_regnskab");
    // Enter makes the book and closes the dialogue.
    press_key(dialogue, FL_Enter);
    EXPECT_FALSE(dialogue.shown());
    ASSERT_TRUE(book.is_valid());
    EXPECT_EQ(book.name(), name);
    EXPECT_EQ(book.start_date(), Simple_date(2024, 1, 1));
    EXPECT_EQ(book.end_date(), Simple_date(2024, 12, 31));
    EXPECT_EQ(accounts_of(book.chart_of_accounts()),
              accounts_of(Chart_of_accounts(charts.path_of(charts.names()[index]))));
    EXPECT_EQ(book.vat_codes().all_specs(), vat_codes.all_specs());
    EXPECT_FALSE(book.debtor_accounting_is_used());
  }
  EXPECT_EQ(user_files.get_book_names(), (std::vector<std::string>{"Bog 0", "Bog 1"}));
}

// What the dialogue refuses leaves it open with the input as typed, says why in the box
// "Fejl ved oprettelse af regnskab", and puts the keyboard where the fault is; a name in use
// is the data folder's refusal and leaves the focus alone. The rules themselves are the
// engine's (new_book_checks_test).
TEST_F(New_book_dialogue_test, a_refusal_is_shown_and_the_dialogue_stays_with_the_input) {
  // Made first, so the last case's name is already in use.
  new_book("Firma 2024");
  struct Case {
    const char* description;
    const char* name;
    const char* start;
    const char* end;
    std::string message;
    int focused;  // 0 name, 1 start, 2 end, -1 none of them
  };
  const Case cases[] = {
      {"no name", "", "2024-01-01", "2024-12-31", "Regnskabet skal have et navn", 0},
      {"no start", "Firma", "", "2024-12-31", "Ugyldig startdato", 1},
      {"the same day", "Firma", "2024-06-30", "2024-06-30", "Slutdato skal være senere end startdato", 2},
      {"a name in use", "Firma 2024", "2025-01-01", "2025-12-31",
       "Et regnskab med navn\n\"Firma 2024\"\n findes allerede", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    // A fresh dialogue each round, since a refusal leaves the previous one open with its input.
    New_book_dialogue& dialogue = open_dialogue();
    fill_in(c.name, c.start, c.end);
    const testing::Shown_boxes shown;
    press_key(dialogue, FL_Enter);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Fejl ved oprettelse af regnskab");
    EXPECT_EQ(shown.boxes[0].message, c.message);
    EXPECT_TRUE(dialogue.shown());
    EXPECT_FALSE(book.is_valid());
    EXPECT_EQ(dialogue.name_field().get_text(), c.name);
    EXPECT_EQ(dialogue.end_field().get_text(), c.end);
    Fl_Widget* const fields[] = {&dialogue.name_field(), &dialogue.start_field(), &dialogue.end_field()};
    // Exactly the expected field holds the focus, or none of them for a name already in use.
    for (int field = 0; field < 3; ++field) EXPECT_EQ(fields[field]->contains(Fl::focus()), field == c.focused);
  }
  // Only the book made beforehand is in the index: no refusal made one.
  EXPECT_EQ(user_files.get_book_names(), std::vector<std::string>{"Firma 2024"});
}

TEST_F(New_book_dialogue_test, both_dates_turn_to_the_error_colour_when_the_end_is_not_later) {
  New_book_dialogue& dialogue = open_dialogue();
  const Fl_Color normal = rgb_to_fl_color(ui_style().normal_colours.background);
  const Fl_Color error = rgb_to_fl_color(ui_style().invalid_colours.background);
  type_into(dialogue.start_field(), "2024-06-30");
  // Each date is valid alone, yet both turn red because the end is not later than the start; a
  // later end turns both back.
  type_into(dialogue.end_field(), "2024-06-30");
  EXPECT_EQ(dialogue.start_field().input()->color(), error);
  EXPECT_EQ(dialogue.end_field().input()->color(), error);
  testing::save_screenshot(dialogue, "nyt_regnskab_datoer_i_fejlfarve");
  type_into(dialogue.end_field(), "30/6 2025");
  EXPECT_EQ(dialogue.start_field().input()->color(), normal);
  EXPECT_EQ(dialogue.end_field().input()->color(), normal);
  // The text is written in its plain form once the user leaves the field.
  dialogue.name_field().take_focus();
  EXPECT_EQ(dialogue.end_field().get_text(), "2025-06-30");
  // An unreadable start marks only the start field, and the end keeps its normal colour.
  type_into(dialogue.start_field(), "31. februar");
  EXPECT_EQ(dialogue.start_field().input()->color(), error);
  EXPECT_EQ(dialogue.end_field().input()->color(), normal);
}

TEST_F(New_book_dialogue_test, the_chart_of_another_book_is_copied) {
  {
    // The block ends the source's life before the dialogue runs, so the test holds no book open
    // while the dialogue copies from it.
    Book source = new_book("Kilde 2023");
    source.add_account(Account_description(Account_number(1234), "Særlige indtægter", Account_type::income, "", "",
                                           Account_number(), false, Erst_account_number()));
  }
  // A second book, so the list has two rows. "Andet" comes before "Kilde" in Danish order, so one
  // Down reaches the source.
  new_book("Andet 2023");
  New_book_dialogue& dialogue = open_dialogue();
  fill_in("Firma 2024", "1/1 2024", "31/12 2024", copy_item());
  {
    // The list is cancelled: nothing happens and nothing is said.
    const testing::Shown_boxes shown;
    const testing::Modal_answers answer = testing::answer_modal_with("Fortryd (Esc)");
    // Enter with the copy item opens the list of books, which is cancelled here.
    press_key(dialogue, FL_Enter);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Hvilket regnskab skal kontoplan kopieres fra?");
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_TRUE(dialogue.shown());
    EXPECT_FALSE(book.is_valid());
  }
  {
    // The books in Danish order; the second is the source.
    const testing::Modal_answers answer([](Fl_Window& list) {
      testing::save_screenshot(list, "nyt_regnskab_kopier_kontoplan");
      press_key(list, FL_Down);
      press_key(list, FL_Enter);
    });
    press_key(dialogue, FL_Enter);
    EXPECT_TRUE(answer.answered());
  }
  ASSERT_TRUE(book.is_valid());
  EXPECT_EQ(book.name(), "Firma 2024");
  EXPECT_EQ(book.chart_of_accounts().find_account(Account_or_invoice_number(Account_number(1234))).name(),
            "Særlige indtægter");
  // The source's lock went with the dialogue's handler.
  EXPECT_TRUE(open("Kilde 2023").is_valid());
}

TEST_F(New_book_dialogue_test, a_source_book_in_use_elsewhere_is_refused_with_its_lock) {
  new_book("Kilde 2023");
  // Held as another running program would hold it. The expected message names the book folder "1".
  const testing::Lock_held_elsewhere other(data_folder / "~1.lock");
  ASSERT_TRUE(other.held());
  New_book_dialogue& dialogue = open_dialogue();
  fill_in("Firma 2024", "1/1 2024", "31/12 2024", copy_item());
  const testing::Shown_boxes shown;
  // The error box is answered so the test does not wait on it; Shown_boxes records it all the
  // same.
  const testing::Modal_answers answer = testing::answer_modal_with("OK (Enter)");
  press_key(dialogue, FL_Enter);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].message, testing::lock_failed_text(data_folder / "1"));
  EXPECT_FALSE(book.is_valid());
  EXPECT_EQ(user_files.get_book_names(), std::vector<std::string>{"Kilde 2023"});
}

// A chart of the user's own with a line that does not read names that line, and nothing of
// the book is made: no folder, no row in the index.
TEST_F(New_book_dialogue_test, a_chart_file_of_the_users_own_is_read_and_a_bad_line_makes_nothing) {
  const testing::Temporary_folder files;
  const std::string heading =
      "\"Kontonummer\";\"Tekst\";\"Kontotype\";\"Genvej\";\"Momskode\";\"Sum fra\";\"Saldo i kladdevindue\";"
      "\"ERST kontonummer\"\n";
  testing::write_file(files / "egen.csv", heading + "\"1100\";\"Salg\";\"i\";;;;;\n\"5310\";\"Bank\";\"a\";;;;;\n");
  testing::write_file(files / "skæv.csv", heading + "\"1100\";\"Salg\";\"i\";;;;;\n\"5310\";\"Bank\";\"q\";;;;;\n");
  new_book("Firma 2023");
  // Snapshots of the folder and the index, so the test can show that a refused chart leaves no
  // trace in either.
  const std::vector<std::string> before = data_folder_entries(data_folder);
  const std::string index = testing::read_file(data_folder / "index.csv");

  New_book_dialogue& dialogue = open_dialogue();
  fill_in("Firma 2024", "1/1 2024", "31/12 2024", own_file_item());
  {
    const testing::Shown_boxes shown;
    const testing::Chosen_file chosen((files / "skæv.csv").string());
    press_key(dialogue, FL_Enter);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Fejl ved oprettelse af regnskab");
    const std::string& message = shown.boxes[0].message;
    EXPECT_TRUE(message.starts_with("Fejl ved læsning af fil med kontoplan, \"" + (files / "skæv.csv").string() +
                                    "\":\nFejl ved behandling af linie 3 af kontoplan"))
        << message;
    EXPECT_TRUE(dialogue.shown());
    EXPECT_FALSE(book.is_valid());
    EXPECT_EQ(data_folder_entries(data_folder), before);
    EXPECT_EQ(testing::read_file(data_folder / "index.csv"), index);
  }
  {
    // A cancelled chooser says nothing.
    const testing::Shown_boxes shown;
    const File_chooser_function previous =
        replace_file_chooser([](const File_chooser_request&) { return File_chooser_answer{}; });
    press_key(dialogue, FL_Enter);
    replace_file_chooser(previous);
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_TRUE(dialogue.shown());
  }
  const testing::Chosen_file chosen((files / "egen.csv").string());
  press_key(dialogue, FL_Enter);
  ASSERT_TRUE(book.is_valid());
  // The good file gives exactly its two accounts, in number order.
  EXPECT_EQ(accounts_of(book.chart_of_accounts()), (std::vector<std::string>{"1100 Salg", "5310 Bank"}));
}

TEST_F(New_book_dialogue_test, cancel_makes_nothing) {
  New_book_dialogue& dialogue = open_dialogue();
  fill_in("Firma 2024", "1/1 2024", "31/12 2024");
  // Escape closes the dialogue: no book is made, and the index stays empty.
  press_key(dialogue, FL_Escape);
  EXPECT_FALSE(dialogue.shown());
  EXPECT_FALSE(book.is_valid());
  EXPECT_TRUE(user_files.get_book_names().empty());
}

}  // namespace
}  // namespace valnor
