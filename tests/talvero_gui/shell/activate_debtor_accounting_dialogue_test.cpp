/*
 * Drives the dialogue that turns on debtor accounting for a book: which account it proposes, how
 * its fields colour what they hold, and what happens on save. The fixture opens the dialogue over
 * its book and shows it before returning. Saving goes through the book, which refuses a wrong
 * account with a box. It also asks for the fixed invoice data first, and each test answers that
 * modal window through Modal_answers, either cancelling it or filling its fields.
 */
#include "talvero_gui/shell/activate_debtor_accounting_dialogue.h"

#include "book_dialogue_fixture.h"
#include "gui_support/dialogue_answers.h"
#include "gui_support/pixels.h"
#include "talvero_gui/shell/edit_company_information_dialogue.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Button.H>

#include <gtest/gtest.h>

#include <string>

namespace valnor {
namespace {

using testing::click;
using testing::find_button;
using testing::type_into;

// Gives each of the six company keys a non-empty value, so the stored company data count as
// complete; the last test types the same values into the company dialogue and reads firmanavn
// back.
Company_information complete_company_information() {
  Company_information information;
  for (const char* key : {"firmanavn", "cvr", "firmaadr", "firmabanknavn", "firmabankreg", "firmabankkonto"})
    information.set(key, std::string("værdi af ") + key);
  return information;
}

class Activate_debtor_accounting_dialogue_test : public testing::Book_dialogue_test {
protected:
  // Replaces any dialogue opened before, so a test may open it again, for instance after swapping
  // the book; the dialogue is built over the fixture's book as it is at the call.
  Activate_debtor_accounting_dialogue& open_dialogue() {
    dialogue_ = std::make_unique<Activate_debtor_accounting_dialogue>(book, "Talvero - Firma - Aktivér debitorregnskab");
    testing::show_and_wait(*dialogue_);
    return *dialogue_;
  }

  Book book = new_book("Firma");

private:
  // Declared before dialogue_, so it is destroyed after the dialogue.
  const Modal_scope scope_;
  std::unique_ptr<Activate_debtor_accounting_dialogue> dialogue_;
};

TEST_F(Activate_debtor_accounting_dialogue_test, proposes_the_debtor_account_of_the_standard_chart) {
  Activate_debtor_accounting_dialogue& dialogue = open_dialogue();
  EXPECT_EQ(dialogue.account_field().get_text(), "5220");
  EXPECT_STREQ(dialogue.account_name().label(), "Debitorer");
  EXPECT_EQ(dialogue.invoice_number_field().get_text(), "");
  testing::save_screenshot(dialogue, "aktiver_debitormodul");
}

// The shortcut "deb" goes before the name "Debitorer"; without either nothing is proposed.
TEST_F(Activate_debtor_accounting_dialogue_test, an_account_with_the_shortcut_deb_comes_first) {
  // Each case builds its own chart from its accounts and gives the number the dialogue should
  // propose, or an empty text when none is proposed.
  struct Case {
    const char* description;
    std::vector<Account_description> accounts;
    const char* proposed;
  };
  const auto account = [](int number, const char* name, Account_type type, const char* shortcut) {
    return Account_description(Account_number(number), name, type, shortcut, "", Account_number(), false,
                               Erst_account_number());
  };
  const Case cases[] = {
      {"shortcut and name",
       {account(5200, "Debitorer", Account_type::asset, ""), account(5210, "Kunder", Account_type::asset, "deb")},
       "5210"},
      {"the name only", {account(5200, "Debitorer", Account_type::asset, "")}, "5200"},
      {"neither", {account(5200, "Tilgodehavender", Account_type::asset, "")}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Chart_of_accounts chart;
    for (const Account_description& a : c.accounts) chart.add_account(a);
    // The fixture's book is swapped for one over this chart, with the test's standard period and
    // VAT codes, before the dialogue opens over it.
    book = Book(&user_files, &backup_settings, &temporary_settings, c.description, testing::period_start,
                testing::period_end, chart, testing::standard_vat_codes(), {}, {}, {}, {}, {}, {});
    EXPECT_EQ(open_dialogue().account_field().get_text(), c.proposed);
  }
}

// The colours only warn: a liability account and a text that is no invoice number show the
// error colour, and the book refuses them when the user saves.
TEST_F(Activate_debtor_accounting_dialogue_test, the_colours_warn_and_the_book_refuses) {
  Activate_debtor_accounting_dialogue& dialogue = open_dialogue();
  // Storing complete company data before saving means the company dialogue, cancelled below, does
  // not stop the activation.
  book.update_company_information(complete_company_information());
  const Fl_Color normal = rgb_to_fl_color(ui_style().normal_colours.background);
  const Fl_Color error = rgb_to_fl_color(ui_style().invalid_colours.background);
  type_into(*dialogue.account_field().text_field(), "5610");  // a liability
  type_into(dialogue.invoice_number_field(), "F1x");
  EXPECT_EQ(dialogue.account_field().text_field()->input()->color(), error);
  EXPECT_STREQ(dialogue.account_name().label(), "Egenkapital primo");
  EXPECT_EQ(dialogue.invoice_number_field().input()->color(), normal) << "F1 and more reads as F1";
  type_into(dialogue.invoice_number_field(), "x1");
  EXPECT_EQ(dialogue.invoice_number_field().input()->color(), error);
  testing::save_screenshot(dialogue, "aktiver_debitormodul_fejlfarver");

  type_into(dialogue.invoice_number_field(), "F100");
  {
    const testing::Shown_boxes shown;
    const testing::Modal_answers company = testing::answer_modal_with("Fortryd (Esc)");
    // Saving with the liability account: the book refuses, one error box shows, and the dialogue
    // stays open with debtor accounting still off.
    click(*find_button(dialogue, "&Gem"));
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Aktivering af debitormodul fejlede:");
    EXPECT_TRUE(dialogue.shown());
    EXPECT_FALSE(book.debtor_accounting_is_used());
  }
  // 5220 is the account proposed for the standard chart, so the field returns to the normal colour
  // and the next save can succeed.
  type_into(*dialogue.account_field().text_field(), "5220");
  EXPECT_EQ(dialogue.account_field().text_field()->input()->color(), normal);
  {
    // The stored company data are complete, so cancelling their dialogue still activates.
    const testing::Shown_boxes shown;
    const testing::Modal_answers company = testing::answer_modal_with("Fortryd (Esc)");
    click(*find_button(dialogue, "&Gem"));
    EXPECT_TRUE(company.answered());
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Talvero");
    EXPECT_EQ(shown.boxes[0].message, "Debitormodulet er aktiveret");
  }
  EXPECT_FALSE(dialogue.shown());
  EXPECT_TRUE(book.debtor_accounting_is_used());
  EXPECT_EQ(book.get_debtor_account_number(), Account_number(5220));
  // The F100 typed above is kept as invoice number 100.
  EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(100));
}

TEST_F(Activate_debtor_accounting_dialogue_test, the_company_data_are_asked_for_first) {
  Activate_debtor_accounting_dialogue& dialogue = open_dialogue();
  // A valid invoice number, so the only thing left to stop the activation is the fresh book's
  // missing company data.
  type_into(dialogue.invoice_number_field(), "1");
  {
    // Without the company data the activation stops, and the dialogue closes.
    const testing::Shown_boxes shown;
    const testing::Modal_answers company = testing::answer_modal_with("Fortryd (Esc)");
    click(*find_button(dialogue, "&Gem"));
    EXPECT_EQ(company.title(), "Talvero - Redigér faste fakturadata - Firma");
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].message, "Aktivering af debitormodul afbrudt - faste fakturadata ikke udfyldt");
    EXPECT_FALSE(dialogue.shown());
    EXPECT_FALSE(book.debtor_accounting_is_used());
  }
  // Opening again replaces the closed dialogue; this time the company dialogue is answered by
  // typing complete data and saving it.
  Activate_debtor_accounting_dialogue& again = open_dialogue();
  type_into(again.invoice_number_field(), "1");
  const testing::Shown_boxes shown;
  const testing::Modal_answers company([](Fl_Window& window) {
    auto& company_dialogue = dynamic_cast<Edit_company_information_dialogue&>(window);
    const Company_information information = complete_company_information();
    for (const auto& [key, value] : information.entries()) type_into(company_dialogue.field(key), value);
    click(*find_button(company_dialogue, "&Gem"));
  });
  click(*find_button(again, "&Gem"));
  EXPECT_TRUE(company.answered());
  EXPECT_TRUE(book.debtor_accounting_is_used());
  EXPECT_EQ(book.company_information().get("firmanavn"), "værdi af firmanavn");
  // The invoice number typed into the second dialogue, 1, is what the book keeps as the next one.
  EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(1));
}

}  // namespace
}  // namespace valnor
