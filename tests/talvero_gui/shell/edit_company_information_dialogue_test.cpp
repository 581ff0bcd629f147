/*
 * Drives the dialogue for a book's fixed invoice data. Each test opens it over the fixture's new
 * book, types values into named fields, presses save or cancel, and checks the error box, whether
 * the dialogue stays shown, the optional result flag, and what the book and its firma.csv hold.
 * save() wraps the click, checks the title of the first box and returns its message. Each
 * open_dialogue call replaces the earlier dialogue, so a loop opens a fresh one per case over the
 * same book.
 */
#include "talvero_gui/shell/edit_company_information_dialogue.h"

#include "book_dialogue_fixture.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "gui_support/dialogue_answers.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Button.H>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace valnor {
namespace {

using testing::click;
using testing::find_button;
using testing::type_into;

// What an invoice needs, as a user types it.
const std::map<std::string, std::string> complete_data = {
    {"firmanavn", "Kildevæld Keramik ApS"}, {"cvr", "12345678"},       {"firmaadr", "Lergravsvej 3, 8000 Aarhus C"},
    {"firmabanknavn", "Andelsbanken"},      {"firmabankreg", "1234"}, {"firmabankkonto", "0001234567"},
};

class Edit_company_information_dialogue_test : public testing::Book_dialogue_test {
protected:
  // The tests show the flag cleared at opening, set after a save, and after a cancel telling
  // whether the stored data are complete.
  Edit_company_information_dialogue& open_dialogue(bool* result = nullptr) {
    dialogue_ = std::make_unique<Edit_company_information_dialogue>(book, result);
    testing::show_and_wait(*dialogue_);
    return *dialogue_;
  }

  void type_all(const std::map<std::string, std::string>& values) {
    // std::map visits keys in sorted order, so fields are typed alphabetically by key, not in the
    // order of the form.
    for (const auto& [key, value] : values) type_into(dialogue_->field(key), value);
  }

  // Presses "&Gem" and gives the error box's text, "" when none was shown.
  std::string save() {
    const testing::Shown_boxes shown;
    click(*find_button(*dialogue_, "&Gem"));
    // Only the first box is read; a save that succeeds shows none and gives "".
    if (shown.boxes.empty()) return "";
    EXPECT_EQ(shown.boxes[0].title, "fejl ved opdatering af fakturaskabelon");
    return shown.boxes[0].message;
  }

  // The book every dialogue in a test edits; it starts with no company information, as the checks
  // of empty entries rely on.
  Book book = new_book("Firma 2024");

private:
  const Modal_scope scope_;
  std::unique_ptr<Edit_company_information_dialogue> dialogue_;
};

TEST_F(Edit_company_information_dialogue_test, shows_the_stored_data_and_saves_what_is_typed) {
  Company_information stored;
  stored.set("firmaweb", "keramik.example");
  // The backslash and n are two characters; they come back unchanged in the field and in the file.
  stored.set("hilsen", "Med venlig hilsen\\nKildevæld");
  book.update_company_information(stored);

  bool saved = true;
  Edit_company_information_dialogue& dialogue = open_dialogue(&saved);
  // Cleared at opening, since the stored web address and greeting alone are not complete data.
  EXPECT_FALSE(saved);
  EXPECT_STREQ(dialogue.label(), "Talvero - Redigér faste fakturadata - Firma 2024");
  EXPECT_EQ(dialogue.field("firmaweb").get_text(), "keramik.example");
  EXPECT_EQ(dialogue.field("hilsen").get_text(), "Med venlig hilsen\\nKildevæld");
  // No term stored: the usual 14 days.
  EXPECT_EQ(dialogue.field("respit").get_text(), "14");
  EXPECT_FALSE(dialogue.use_fi_code().value());

  type_all(complete_data);
  type_into(dialogue.field("fik-kreditor"), "87654321");
  // Turns the FI-code box on, which the file stores as "x".
  click(dialogue.use_fi_code());
  testing::save_screenshot(dialogue, "faste_fakturadata");
  EXPECT_EQ(save(), "");
  EXPECT_TRUE(saved);
  EXPECT_FALSE(dialogue.shown());
  // As the file holds them.
  const Company_information information = read_company_information(book.folder() / "firma.csv");
  for (const auto& [key, value] : complete_data) EXPECT_EQ(information.get(key), value) << key;
  EXPECT_EQ(information.get("respit"), "14");
  EXPECT_EQ(information.get("brug-fik"), "x");
  EXPECT_EQ(information.get("fik-kreditor"), "87654321");
  EXPECT_EQ(information.get("hilsen"), "Med venlig hilsen\\nKildevæld");
}

// The term as typed: a number followed by a word is the number; anything else, twenty
// digits too, is refused with its text, and nothing is stored.
TEST_F(Edit_company_information_dialogue_test, the_payment_term_is_stored_as_days_or_refused) {
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused
  };
  // Worked cases: "30 dage" stores 30, while "", 366 and twenty digits are refused; "0" comes last
  // so the book ends holding it.
  const Case cases[] = {
      {"30 dage", "30"}, {"", nullptr}, {"366", nullptr}, {"12345678901234567890", nullptr}, {"0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Edit_company_information_dialogue& dialogue = open_dialogue();
    type_all(complete_data);
    type_into(dialogue.field("respit"), c.typed);
    // The field's text is selected as the focus arrives: a key replaces it.
    if (!*c.typed) testing::press_key(dialogue, FL_BackSpace);
    const std::string error = save();
    if (c.stored) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(book.company_information().get("respit"), c.stored);
    } else {
      EXPECT_EQ(error, "\"" + std::string(c.typed) + "\" er ikke en gyldig værdi for betalingsfrist");
      EXPECT_TRUE(dialogue.shown());
      // A refused term stays in the field as typed, for the user to correct.
      EXPECT_EQ(dialogue.field("respit").get_text(), c.typed);
    }
  }
  // Refused cases store nothing, so the book keeps the last accepted term, "0" from the final
  // case.
  EXPECT_EQ(book.company_information().get("respit"), "0");
}

TEST_F(Edit_company_information_dialogue_test, the_first_missing_value_is_named_and_nothing_is_stored) {
  struct Case {
    const char* description;
    std::map<std::string, std::string> values;
    bool fi_code;
    std::string expected;
  };
  // Without both bank name and account the message names Banknavn, though map order would type
  // firmabankkonto first: the dialogue checks in its own order.
  std::map<std::string, std::string> without_bank = complete_data;
  without_bank.erase("firmabanknavn");
  without_bank.erase("firmabankkonto");
  const Case cases[] = {
      {"nothing typed", {}, false, "Firmanavn mangler"},
      {"two missing, the first named", without_bank, false, "Banknavn mangler"},
      {"FI code without its number", complete_data, true, "FI-kreditornummer mangler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Edit_company_information_dialogue& dialogue = open_dialogue();
    type_all(c.values);
    if (c.fi_code) click(dialogue.use_fi_code());
    EXPECT_EQ(save(), c.expected);
    EXPECT_TRUE(dialogue.shown());
    // No case reached the book: its entries are still empty after each refused save.
    EXPECT_TRUE(book.company_information().entries().empty());
  }
  // Without the FI code the empty number is accepted.
  open_dialogue();
  type_all(complete_data);
  EXPECT_EQ(save(), "");
  // An unchecked FI-code box stores "brug-fik" as empty.
  EXPECT_EQ(book.company_information().get("brug-fik"), "");
}

TEST_F(Edit_company_information_dialogue_test, cancel_stores_nothing_and_tells_whether_the_stored_data_are_complete) {
  // Starts true, so the cancel must write false into it.
  bool complete = true;
  Edit_company_information_dialogue& first = open_dialogue(&complete);
  type_all(complete_data);
  click(*find_button(first, "Fortryd (Esc)"));
  EXPECT_FALSE(first.shown());
  EXPECT_FALSE(complete);
  EXPECT_TRUE(book.company_information().entries().empty());

  Company_information stored;
  for (const auto& [key, value] : complete_data) stored.set(key, value);
  book.update_company_information(stored);
  Edit_company_information_dialogue& second = open_dialogue(&complete);
  // A change followed by a cancel keeps the stored name, and the flag reports the stored data as
  // complete.
  type_into(second.field("firmanavn"), "Andet navn");
  click(*find_button(second, "Fortryd (Esc)"));
  EXPECT_TRUE(complete);
  EXPECT_EQ(book.company_information().get("firmanavn"), "Kildevæld Keramik ApS");
}

TEST_F(Edit_company_information_dialogue_test, a_write_protected_book_refuses_and_the_dialogue_stays) {
  // The write protection is set on the book before opening, so only the save is refused.
  book.set_read_only(true);
  Edit_company_information_dialogue& dialogue = open_dialogue();
  type_all(complete_data);
  EXPECT_EQ(save(), "Regnskabet er skrivebeskyttet");
  EXPECT_TRUE(dialogue.shown());
}

// At each text size the dialogue stays on the screen with every field and button whole and
// apart: at the largest its rows wrap. What is typed shows in each field and is saved.
TEST_F(Edit_company_information_dialogue_test, fits_the_screen_at_every_text_size) {
  // Each zoom is tried in a fresh dialogue; the screenshot is named after ten times the zoom, as
  // 8, 10 and 14.
  for (const double zoom : {0.8, 1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    // Held for this pass only, around the rescale below.
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    Edit_company_information_dialogue& dialogue = open_dialogue();
    // Checks that fields and buttons lie whole, apart and on the screen.
    testing::expect_readable_layout(dialogue);
    type_all(complete_data);
    for (const auto& [key, value] : complete_data) EXPECT_EQ(dialogue.field(key).get_text(), value) << key;
    testing::save_screenshot(dialogue, "faste_fakturadata_" + std::to_string(static_cast<int>(zoom * 10)));
    EXPECT_EQ(save(), "");
  }
  // Every pass saved the same name, so the book holds it at the end.
  EXPECT_EQ(book.company_information().get("firmanavn"), "Kildevæld Keramik ApS");
}

}  // namespace
}  // namespace valnor
