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
  Book& open_invoice_book() {
    const testing::Book_content content = testing::invoice_book_content();
    window().book() = Book(&window().user_files(), &window().backup_settings(), &window().temporary_settings(),
                           "Firma", testing::period_start, testing::period_end, content.chart, content.vat_codes,
                           content.daybook, content.customers, content.products, content.invoices,
                           content.debtor_settings, content.company_information);
    testing::show_and_wait(window());
    window().show_daybook();
    return window().book();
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

}  // namespace
}  // namespace valnor
