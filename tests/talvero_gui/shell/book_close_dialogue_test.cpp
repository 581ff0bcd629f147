/*
 * Drives the dialogue that closes a book's period and makes the book for the next one. The fixture
 * opens it over a given closing book, with the fixture's own Book next as the book it fills in.
 * Each test then reads what the dialogue proposes, types into its fields, and presses Enter or
 * checks the boxes it shows. The tests check that a refused or failed close leaves both books and
 * the list of books as they were. A good close fills next with the opening entries and marks the
 * old book closed.
 */
#include "talvero_gui/shell/book_close_dialogue.h"

#include "book_dialogue_fixture.h"
#include "gui_support/dialogue_answers.h"
#include "gui_support/pixels.h"
#include "support/expect_error.h"
#include "talvero_engine/year_end/opening_entries.h"
#include "talvero_engine/year_end/year_end_test_support.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::press_key;
using testing::type_into;

class Book_close_dialogue_test : public testing::Book_dialogue_test {
protected:
  // The dialogue on screen over the closing book, with the next book the test's.
  Book_close_dialogue& open_dialogue(Book& closing) {
    // The window title is built from the closing book's name; the first test reads it back with
    // label().
    dialogue_ = std::make_unique<Book_close_dialogue>(closing, next, "Talvero - " + closing.name() + " - Afslut regnskab");
    testing::show_and_wait(*dialogue_);
    return *dialogue_;
  }

  // Starts out not valid; only a close that succeeds makes it valid, which is how the tests tell
  // success from failure.
  Book next;

private:
  const Modal_scope scope_;
  std::unique_ptr<Book_close_dialogue> dialogue_;
};

TEST_F(Book_close_dialogue_test, proposes_the_next_period_and_its_name) {
  // Each case gives a closing period, then the next period's name and dates as the dialogue shows
  // them, in the ISO form.
  struct Case {
    const char* name;
    Simple_date start;
    Simple_date end;
    const char* proposed_name;
    const char* proposed_start;
    const char* proposed_end;
  };
  const Case cases[] = {
      // a calendar year
      {"Butik 2024", Simple_date(2024, 1, 1), Simple_date(2024, 12, 31), "Butik 2025", "2025-01-01", "2025-12-31"},
      // a year that ends on 29 February, and the next, which has none
      {"Butik 2023/2024", Simple_date(2023, 3, 1), Simple_date(2024, 2, 29), "Butik 2024/2025", "2024-03-01",
       "2025-02-28"},
      // a year whose next holds 29 February
      {"Butik 2022/2023", Simple_date(2022, 3, 1), Simple_date(2023, 2, 28), "Butik 2023/2024", "2023-03-01",
       "2024-02-29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The year part of the name advances with the period: 2024 becomes 2025, and 2023/2024 becomes
    // 2024/2025.
    Book closing = new_book(c.name, {}, c.start, c.end);
    Book_close_dialogue& dialogue = open_dialogue(closing);
    EXPECT_STREQ(dialogue.label(), ("Talvero - " + std::string(c.name) + " - Afslut regnskab").c_str());
    EXPECT_EQ(dialogue.name_field().get_text(), c.proposed_name);
    EXPECT_EQ(dialogue.start_field().get_text(), c.proposed_start);
    EXPECT_EQ(dialogue.end_field().get_text(), c.proposed_end);
    // The start follows from the closing book; the user cannot change it.
    type_into(dialogue.start_field(), "1/1 2030");
    EXPECT_EQ(dialogue.start_field().get_text(), c.proposed_start);
  }
}

TEST_F(Book_close_dialogue_test, reads_as_the_user_sees_it_at_every_text_size) {
  Book closing = new_book("Butik 2024");
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    Book_close_dialogue& dialogue = open_dialogue(closing);
    type_into(dialogue.name_field(), "Butik regnskabsåret 2025");
    type_into(dialogue.end_field(), "31/12 2025");
    EXPECT_EQ(dialogue.name_field().get_text(), "Butik regnskabsåret 2025");
    // 1280 pixels is the width the dialogue must stay within, even at zoom 1.4 with a long name
    // typed.
    EXPECT_LE(dialogue.w(), 1280);
    const std::vector<std::string> texts = testing::shown_texts(dialogue);
    for (const char* text : {"Navn på det ny regnskab for næste periode:", "Startdato", "Slutdato", "Fortryd (Esc)",
                             "OK (Enter)"})
      EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    testing::save_screenshot(dialogue, zoom == 1.0 ? "afslut_regnskab" : "afslut_regnskab_stor_tekst");
  }
}

// What the dialogue refuses leaves it open with the input as typed, both books as they were,
// and the keyboard where the fault is.
TEST_F(Book_close_dialogue_test, a_wrong_end_date_or_no_name_is_refused_and_nothing_is_made) {
  Book closing = new_book("Butik 2024");
  const Fl_Color normal = rgb_to_fl_color(ui_style().normal_colours.background);
  const Fl_Color error = rgb_to_fl_color(ui_style().invalid_colours.background);
  struct Case {
    const char* description;
    const char* name;
    const char* end;
    bool end_in_error_colour;
    const char* message;
    bool focus_on_name;
  };
  const Case cases[] = {
      {"the start as end", "Butik 2025", "1/1 2025", true, "Ugyldig slutdato", false},
      {"an end before the start", "Butik 2025", "2024-06-30", true, "Ugyldig slutdato", false},
      {"no date", "Butik 2025", "31. februar", true, "Ugyldig slutdato", false},
      {"no name", "", "2025-12-31", false, "Det nye regnskab skal have et navn", true},
  };
  // The same closing book serves every case, which only works because each refusal leaves it
  // unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Book_close_dialogue& dialogue = open_dialogue(closing);
    type_into(dialogue.name_field(), c.name);
    // Typing nothing over the selected proposal leaves it; the user deletes it.
    if (std::string(c.name).empty()) press_key(dialogue, FL_BackSpace);
    type_into(dialogue.end_field(), c.end);
    // The error colour shows only on a bad date; an empty name leaves the end field normal and is
    // refused only on Enter.
    EXPECT_EQ(dialogue.end_field().input()->color(), c.end_in_error_colour ? error : normal);
    const testing::Shown_boxes shown;
    press_key(dialogue, FL_Enter);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Fejl ved afslutning af regnskab");
    EXPECT_EQ(shown.boxes[0].message, c.message);
    EXPECT_TRUE(dialogue.shown());
    // Focus goes to the field at fault: the name field for a missing name, the end field for a bad
    // date.
    EXPECT_EQ(dialogue.name_field().contains(Fl::focus()), c.focus_on_name);
    EXPECT_EQ(dialogue.end_field().contains(Fl::focus()), !c.focus_on_name);
    EXPECT_FALSE(next.is_valid());
  }
  EXPECT_FALSE(closing.closed());
  EXPECT_EQ(user_files.get_book_names(), std::vector<std::string>{"Butik 2024"});
}

TEST_F(Book_close_dialogue_test, ok_makes_the_next_book_with_the_opening_entries_and_closes_this_one) {
  // The book is made, given a year's journal in its folder, and opened again, so the closing book
  // holds postings when it is closed.
  new_book("Butik 2024");
  testing::store_journal(folder(), testing::year_of_trade);
  Book closing = open("Butik 2024");
  Book_close_dialogue& dialogue = open_dialogue(closing);
  const testing::Shown_boxes shown;
  press_key(dialogue, FL_Enter);
  EXPECT_TRUE(shown.boxes.empty());
  EXPECT_FALSE(dialogue.shown());
  ASSERT_TRUE(next.is_valid());
  EXPECT_EQ(next.name(), "Butik 2025");
  EXPECT_EQ(next.start_date(), Simple_date(2025, 1, 1));
  EXPECT_EQ(next.end_date(), Simple_date(2025, 12, 31));
  // The next daybook equals what opening_entries builds from the closing book at the new start
  // date, and is not empty, so the stored journal gave it entries.
  EXPECT_EQ(next.daybook(), opening_entries(closing, Simple_date(2025, 1, 1)).daybook);
  EXPECT_FALSE(next.daybook().empty());
  EXPECT_TRUE(closing.closed());
  // The closed mark is stored in the closing book's metadata as Afsluttet with the value ja.
  EXPECT_EQ(testing::stored_metadata(folder(), "Afsluttet"), "ja");
  EXPECT_EQ(user_files.get_book_names(), (std::vector<std::string>{"Butik 2024", "Butik 2025"}));
}

// A book that cannot be closed never shows the dialogue, and the caller's next book is left
// empty rather than holding what it held.
TEST_F(Book_close_dialogue_test, a_book_with_lines_not_posted_is_refused_before_anything_shows) {
  testing::Book_content content;
  // A daybook line with only a text is not posted, which is enough for the constructor to throw
  // before the dialogue shows.
  content.daybook = {Daybook_entry{"", "", "Husleje", "", "", "", "", ""}};
  Book closing = new_book("Butik 2024", content);
  next = new_book("Andet 2024");
  const Modal_scope scope;
  testing::expect_runtime_error([&] { Book_close_dialogue dialogue(closing, next, "Afslut"); },
                                "Kassekladden indeholder poster, der ikke er bogførte;\n- du skal bogføre posterne "
                                "eller slette dem,\nfør du kan afslutte regnskabet");
  EXPECT_FALSE(next.is_valid());
  EXPECT_FALSE(closing.closed());
}

// The next book counts only when the old one is marked closed too; a mark that cannot be
// saved leaves one open book, and the dialogue open for another try.
TEST_F(Book_close_dialogue_test, a_close_whose_mark_cannot_be_saved_reports_no_success) {
  Book closing = new_book("Butik 2024");
  Book_close_dialogue& dialogue = open_dialogue(closing);
  const testing::Shown_boxes shown;
  {
    // While the metadata file cannot be written, Enter fails at saving the closed mark; the guard
    // is gone before the second Enter below.
    const testing::Unwritable_file unwritable(folder() / "stamdata.csv");
    press_key(dialogue, FL_Enter);
  }
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Fejl ved afslutning af regnskab");
  EXPECT_TRUE(shown.boxes[0].message.starts_with("Fejl ved skrivning af ")) << shown.boxes[0].message;
  EXPECT_TRUE(dialogue.shown());
  EXPECT_FALSE(next.is_valid());
  EXPECT_FALSE(closing.closed());
  EXPECT_EQ(user_files.get_book_names(), std::vector<std::string>{"Butik 2024"});

  // With the file writable again, the same input, still in the open dialogue, closes the book.
  press_key(dialogue, FL_Enter);
  EXPECT_FALSE(dialogue.shown());
  EXPECT_TRUE(next.is_valid());
  EXPECT_TRUE(closing.closed());
}

}  // namespace
}  // namespace valnor
