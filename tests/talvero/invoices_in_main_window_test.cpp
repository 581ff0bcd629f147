// The invoice dialogues as the menu opens them in the real main window, with the voucher
// files' dialogue that start-up installs.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "talvero_engine/invoicing/invoice_test_support.h"
#include "talvero_gui/debtors/debtor_views.h"
#include "talvero_gui/shell/main_window_fixture.h"
#include "talvero_gui/vouchers/voucher_views.h"

#include <FL/Fl_Check_Button.H>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::press_key;
using Texts = std::vector<std::string>;

class Invoices_in_main_window_test : public testing::Main_window_test {
protected:
  void SetUp() override {
    Main_window_test::SetUp();
    install_voucher_views();
    install_debtor_views();
  }

  void TearDown() override {
    Main_window_test::TearDown();
    install_voucher_files_dialogue({});
    install_menu_dialogue(Command::issue_invoice, {});
    install_menu_dialogue(Command::record_invoice, {});
  }

  // A book of 2024 with debtor accounting, its customers and products, open in the window.
  Book& open_invoice_book(const std::string& name = "Firma") {
    return open_new_book_with(name, testing::invoice_book_content());
  }

  void run(Command command) { command_in(window().commands(), command)(); }
};

// The voucher files of an invoice being written are those of a credit note once
// "KREDITNOTA" is ticked, and the dialogue's title and the key back say so.
TEST_F(Invoices_in_main_window_test, the_voucher_files_of_a_credit_note_name_the_credit_note) {
  struct Case {
    Command command;
    const char* dialogue;
    bool credit_note;
    const char* title;
    const char* hint;
  };
  const Case cases[] = {
      {Command::issue_invoice, "Ny faktura/kreditnota", false, "Talvero - Firma - Bilagsfiler hørende til fakturaen",
       "Esc: tilbage til fakturaen"},
      {Command::issue_invoice, "Ny faktura/kreditnota", true, "Talvero - Firma - Bilagsfiler hørende til kreditnotaen",
       "Esc: tilbage til kreditnotaen"},
      {Command::record_invoice, "Bogfør eksisterende faktura/kreditnota", true,
       "Talvero - Firma - Bilagsfiler hørende til kreditnotaen", "Esc: tilbage til kreditnotaen"},
  };
  open_invoice_book();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + std::string(" from ") + c.dialogue);
    testing::Modal_answers answers({{std::string("Talvero - Firma - ") + c.dialogue,
                                     [&c](Fl_Window& dialogue) {
                                       if (c.credit_note) testing::click(*testing::find_widget<Fl_Check_Button>(dialogue));
                                       press_key(dialogue, FL_F + 4);
                                       press_key(dialogue, FL_Escape);
                                     }},
                                    {"", testing::pressing(FL_Escape)}});
    run(c.command);
    ASSERT_EQ(answers.windows_answered(), 2u);
    EXPECT_EQ(answers.titles()[1], c.title);
    bool hint_shown = false;
    for (const std::string& text : answers.all_texts()[1]) hint_shown |= text.find(c.hint) != std::string::npos;
    EXPECT_TRUE(hint_shown) << c.hint;
  }
}

// A book that takes no invoices is refused as soon as the menu item is chosen, as the daybook
// refuses it: no dialogue, no folder chooser, no document. A closed book whose temporary
// settings allow postings opens the dialogue after saying what becomes of its invoices.
TEST_F(Invoices_in_main_window_test, a_book_that_takes_no_invoices_is_refused_at_once) {
  enum class State { read_only, closed, closed_allowed };
  struct Case {
    const char* book;
    State state;
    Command command;
    const char* title;
    const char* text;  // its start
  };
  const char* const read_only_text = "Dette regnskab er skrivebeskyttet.\nDu kan derfor ikke bogføre fakturaer";
  const char* const closed_text = "Dette regnskab er afsluttet.\nDu kan derfor ikke bogføre fakturaer";
  const char* const allowed_text = "Dette regnskab er afsluttet.\n\nDu kan bogføre fakturaer og kreditnotaer";
  const Case cases[] = {
      {"Firma 1", State::read_only, Command::issue_invoice, "Regnskabet er skrivebeskyttet", read_only_text},
      {"Firma 2", State::read_only, Command::record_invoice, "Regnskabet er skrivebeskyttet", read_only_text},
      {"Firma 3", State::closed, Command::issue_invoice, "Regnskabet er afsluttet", closed_text},
      {"Firma 4", State::closed, Command::record_invoice, "Regnskabet er afsluttet", closed_text},
      {"Firma 5", State::closed_allowed, Command::issue_invoice, "Regnskabet er afsluttet", allowed_text},
      {"Firma 6", State::closed_allowed, Command::record_invoice, "Regnskabet er afsluttet", allowed_text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    Book& book = open_invoice_book(c.book);
    window().temporary_settings().allow_closed_book_changes = c.state == State::closed_allowed;
    c.state == State::read_only ? book.set_read_only(true) : book.set_closed();
    const testing::Chosen_file chooser(data_folder().string());
    const testing::Shown_boxes boxes;
    testing::Modal_answers opened(testing::pressing(FL_Escape));
    run(c.command);
    EXPECT_EQ(opened.answered(), c.state == State::closed_allowed) << "the dialogue opens";
    EXPECT_EQ(boxes.titles(), Texts{c.title});
    EXPECT_EQ(boxes.boxes.empty() ? std::string() : boxes.boxes[0].message.substr(0, std::string(c.text).size()),
              c.text);
    EXPECT_TRUE(chooser.start_folders.empty());
    EXPECT_TRUE(book.invoices().empty());
  }
  window().temporary_settings().allow_closed_book_changes = false;
}

}  // namespace
}  // namespace valnor
