/*
 * Tests the dialogue that records an existing invoice or credit note. Each test enters a customer,
 * dates and lines through fixture helpers, then reads back the four-cell totals row. F10 posts the
 * invoice, and F4 attaches the voucher files listed in files_to_attach. Scoped Shown_boxes objects
 * capture the message boxes and pick their buttons by title or in order. After each post, the
 * tests check the book's invoices and vouchers, and that the dialogue has cleared itself for the
 * next number.
 */
#include "talvero_gui/debtors/record_invoice_dialogue.h"

#include "talvero_gui/debtors/invoice_dialogue_fixture.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::hansen;
using testing::type_and_leave;
using Texts = std::vector<std::string>;

class Record_invoice_dialogue_test : public testing::Invoice_dialogue_test {
protected:
  // Must run before dialogue() or write_hansen_invoice, which both reach the dialogue this opens.
  Record_invoice_dialogue& open_record() { return open_dialogue<Record_invoice_dialogue>(book()); }
  Record_invoice_dialogue& dialogue() {
    // A dynamic_cast on a reference throws std::bad_cast if the fixture shows another dialogue
    // type, so a wrong dialogue fails at once.
    return dynamic_cast<Record_invoice_dialogue&>(Invoice_dialogue_test::dialogue());
  }

  // Hansen's invoice of two hours and the fee, issued on the 4th of March.
  void write_hansen_invoice() {
    choose_customer("hansen");
    type_and_leave(dialogue().invoice_date_field(), "2024-03-04");
    type_and_leave(dialogue().due_date_field(), "2024-03-12");
    // The third cell gives 2 of the "timer" product; with the fee the totals become 1.700,00 +
    // 425,00 + 200,00 = 2.325,00, and 425,00 is 25 % of 1.700,00.
    add_line({"timer", "", "2", ""});
    add_line({"gebyr", "", "", ""});
  }
};

// A date at which a line cannot be calculated (its VAT code may not be invoiced) is refused
// in a box; the dialogue keeps everything typed, without totals, and posts nothing until the
// user mends it.
TEST_F(Record_invoice_dialogue_test, a_calculation_error_keeps_the_invoice) {
  testing::Book_content content = testing::invoice_book_content();
  // A product whose VAT code KHALV cannot be invoiced, so calculating its line fails once an
  // invoice date is known.
  content.products.push_back(testing::product("halv", "Halv moms", "100,00", "", 1100, "KHALV"));
  open_new_book("Firma", content);
  Record_invoice_dialogue& shown = open_record();
  choose_customer("hansen");
  add_line({"gebyr", "", "", ""});
  // Without a date there is nothing to calculate, so the line is taken.
  add_line({"halv", "", "", ""});
  {
    // Boxes are captured only while this object lives, so the block limits the checks to the box
    // raised by leaving the date field.
    const testing::Shown_boxes boxes;
    type_and_leave(shown.invoice_date_field(), "2024-03-04");
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes[0].title, "Fakturaen kunne ikke behandles");
    // An rfind at position 0 is a starts-with check; the rest of the message is not compared.
    EXPECT_EQ(boxes.boxes[0].message.rfind("Der blev fundet følgende fejl:\nVed fakturering kan momskode 'KHALV'", 0),
              0u)
        << boxes.boxes[0].message;
  }
  EXPECT_TRUE(shown.shown());
  EXPECT_EQ(lines().size(), 2u);
  EXPECT_EQ(shown.invoice_date_field().get_text(), "2024-03-04");
  EXPECT_STREQ(shown.customer_field().display_label().label(), "Hansen ApS");
  EXPECT_EQ(totals(), (Texts{"", "", "", ""}));

  // Without the line the invoice is calculated and posted.
  dialogue().line_table().cursor_to(1, 0);
  dialogue().delete_line();
  EXPECT_EQ(totals(), (Texts{"0,00", "0,00", "200,00", "200,00"}));
  type_and_leave(shown.due_date_field(), "2024-03-12");
  testing::Shown_boxes boxes;
  // Button 2 of the box titled Talvero accepts posting without a voucher file.
  boxes.answers.emplace("Talvero", 2);  // "Det er med &vilje": no voucher file
  testing::press_key(shown, FL_F + 10);
  EXPECT_EQ(boxes.boxes.back().message, "Fakturaen er bogført");
  EXPECT_EQ(book().invoices().get_by_number(Invoice_number(1)).total, Money(200));
}

TEST_F(Record_invoice_dialogue_test, records_an_invoice_with_its_document_and_is_ready_for_the_next) {
  open_invoice_book();
  Record_invoice_dialogue& shown = open_record();
  EXPECT_STREQ(shown.label(), "Talvero - Firma - Bogfør eksisterende faktura/kreditnota");
  EXPECT_STREQ(shown.number_display().label(), "F1");
  EXPECT_EQ(shown.invoice_date_field().get_text(), "");
  EXPECT_EQ(shown.due_date_field().get_text(), "");

  // Without an invoice date there is nothing to total.
  choose_customer("hansen");
  add_line({"timer", "", "2", ""});
  EXPECT_EQ(totals(), (Texts{"", "", "", ""}));
  {
    const testing::Shown_boxes boxes;
    testing::press_key(shown, FL_F + 10);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Fejl ved bogføring af fakturaen");
    EXPECT_EQ(boxes.boxes[0].message, "Ugyldig fakturadato");
  }
  // A day.month.year entry is rewritten to ISO form when the field is left.
  type_and_leave(shown.invoice_date_field(), "4.3.2024");
  EXPECT_EQ(shown.invoice_date_field().get_text(), "2024-03-04");
  type_and_leave(shown.due_date_field(), "2024-03-12");
  add_line({"gebyr", "", "", ""});
  EXPECT_EQ(totals(), (Texts{"1.700,00", "425,00", "200,00", "2.325,00"}));
  testing::save_screenshot(shown, "bogfoer_eksisterende_faktura");

  // F4 takes its files from this fixture list.
  files_to_attach = {source("faktura 1.pdf")};
  testing::press_key(shown, FL_F + 4);
  EXPECT_EQ(shown.voucher_files().voucher_list().size(), 1u);

  const testing::Shown_boxes boxes;
  testing::press_key(shown, FL_F + 10);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, "Fakturaen er bogført");
  EXPECT_EQ(book().invoices().get_by_number(Invoice_number(1)),
            (Invoice{hansen().internal_uuid, Invoice_number(1), Simple_date(2024, 3, 4), Simple_date(2024, 3, 12),
                     Money(2325)}));
  EXPECT_EQ(invoice_comments().front(), "F1 registreret for Hansen ApS, (" + hansen().internal_uuid + ")");
  // The find call returns a count: exactly one voucher file is linked to F1.
  EXPECT_EQ(book().vouchers().find(Transaction_or_invoice_number(Invoice_number(1))), 1);

  // After posting, the number advances to F2 and every field, line, total and attachment is
  // cleared.
  EXPECT_STREQ(shown.number_display().label(), "F2");
  EXPECT_EQ(shown.invoice_date_field().get_text(), "");
  EXPECT_EQ(shown.due_date_field().get_text(), "");
  EXPECT_EQ(shown.customer_field().get_text(), "");
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(totals(), (Texts{"", "", "", ""}));
  EXPECT_TRUE(shown.voucher_files().voucher_list().empty());
}

// Without a voucher file the user is asked first: "Hov, det er en fejl! (Esc)" stops, "Det
// er med &vilje" posts the invoice without one.
TEST_F(Record_invoice_dialogue_test, asks_before_recording_an_invoice_without_a_file) {
  open_invoice_book();
  Record_invoice_dialogue& shown = open_record();
  write_hansen_invoice();
  {
    testing::Shown_boxes boxes;
    // Button 1 of the first box is the Esc answer, which aborts with a second box and posts
    // nothing.
    boxes.answers_in_order = {1};
    testing::press_key(shown, FL_F + 10);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].message, "Der er ikke vedhæftet nogen bilagsfil!");
    EXPECT_EQ(boxes.boxes[0].buttons[0], "Hov, det er en fejl! (Esc)");
    EXPECT_EQ(boxes.boxes[0].buttons[1], "Det er med &vilje");
    EXPECT_EQ(boxes.boxes[1].message, "Afbrudt - Vedhæft en bilagsfil");
    EXPECT_TRUE(book().invoices().empty());
    EXPECT_EQ(lines().size(), 2u);
  }
  testing::Shown_boxes boxes;
  boxes.answers_in_order = {2};
  testing::press_key(shown, FL_F + 10);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].message, "Fakturaen er bogført");
  EXPECT_TRUE(book().invoices().contains(Invoice_number(1)));
  // Zero, because the invoice was posted with no voucher file.
  EXPECT_EQ(book().vouchers().find(Transaction_or_invoice_number(Invoice_number(1))), 0);
}

TEST_F(Record_invoice_dialogue_test, a_credit_note_needs_no_due_date_and_is_named_as_such) {
  open_invoice_book();
  Record_invoice_dialogue& shown = open_record();
  choose_customer("jensen");
  type_and_leave(shown.invoice_date_field(), "2024-03-04");
  add_line({"gebyr", "", "", ""});
  {
    // An invoice needs one.
    const testing::Shown_boxes boxes;
    testing::press_key(shown, FL_F + 10);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].message, "Ugyldig forfaldsdato");
  }
  // Switching to a credit note drops the due-date requirement and flips the sign, so the 200,00
  // fee posts as -200.
  testing::click(shown.credit_note_button());
  files_to_attach = {source("kreditnota 1.pdf")};
  testing::press_key(shown, FL_F + 4);
  const testing::Shown_boxes boxes;
  testing::press_key(shown, FL_F + 10);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, "Kreditnotaen er bogført");
  EXPECT_EQ(book().invoices().get_by_number(Invoice_number(1)).total, Money(-200));
}

TEST_F(Record_invoice_dialogue_test, fits_the_screen_at_the_largest_text_size) {
  open_invoice_book();
  // Restores the look and feel at scope end, undoing the rescale below for later tests.
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  Record_invoice_dialogue& shown = open_record();
  // 1280 by 1024 is the screen the dialogue must fit at 1.4 times the text size.
  EXPECT_LE(shown.w(), 1280);
  EXPECT_LE(shown.h(), 1024);
  write_hansen_invoice();
  EXPECT_EQ(totals(), (Texts{"1.700,00", "425,00", "200,00", "2.325,00"}));
  testing::save_screenshot(shown, "bogfoer_eksisterende_faktura_stor_tekst");
}

}  // namespace
}  // namespace valnor
