#include "talvero_gui/debtors/new_invoice_dialogue.h"

#include "talvero_engine/book/book_lookups.h"
#include "talvero_gui/debtors/debtor_views.h"
#include "talvero_engine/voucher_files/recorded_opener.h"
#include "talvero_gui/debtors/invoice_dialogue_fixture.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::hansen;
using testing::invoice_day;
using testing::Typed_line;
using Texts = std::vector<std::string>;

const Typed_line two_hours{"timer", "", "2", ""};
const Typed_line the_fee{"gebyr", "", "", ""};
const Typed_line thanks{"", "Tak for handlen", "", ""};

class New_invoice_dialogue_test : public testing::Invoice_dialogue_test {
protected:
  New_invoice_dialogue& open_new_invoice() {
    return open_dialogue<New_invoice_dialogue>(book(), installation, [] { return invoice_day; });
  }
  New_invoice_dialogue& dialogue() { return dynamic_cast<New_invoice_dialogue&>(Invoice_dialogue_test::dialogue()); }

  // Hansen's invoice of two hours, the fee and a line of thanks, with an attention and a
  // reference.
  void write_hansen_invoice() {
    choose_customer("hansen");
    testing::type_and_leave(dialogue().attention_field(), "Jens");
    testing::type_and_leave(dialogue().reference_field(), "Ordre 4");
    add_line(two_hours);
    add_line(the_fee);
    add_line(thanks);
  }

  std::string account_text(int account) {
    return account_number_and_name(book().chart_of_accounts().find_account(Account_number(account)));
  }

  // The one file in the folder.
  static fs::path only_file(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  // The PDF the book keeps as the voucher file of the invoice.
  fs::path invoice_voucher(Invoice_number number) {
    for (const Voucher_record& record : book().vouchers().voucher_list())
      if (record.transaction_number == Transaction_or_invoice_number(number) &&
          record.filename.find("Faktura") != std::string::npos)
        return book().vouchers().voucher_folder() / record.filename;
    ADD_FAILURE() << "no document among the voucher files of " << number.to_text();
    return {};
  }
};

// The whole road of an invoice: written as the user writes it, previewed, given a voucher
// file, posted with its PDF, copied to the user's folder, and the dialogue ready for the next.
TEST_F(New_invoice_dialogue_test, issues_an_invoice_with_its_pdf_and_is_ready_for_the_next) {
  open_invoice_book();
  New_invoice_dialogue& shown = open_new_invoice();
  EXPECT_STREQ(shown.label(), "Talvero - Firma - Ny faktura/kreditnota");
  EXPECT_STREQ(shown.number_display().label(), "F1");
  EXPECT_STREQ(shown.date_display().label(), "2024-03-11");
  EXPECT_EQ(shown.due_date_field().get_text(), "2024-03-19");  // the company's "respit" is 8 days
  EXPECT_EQ(totals(), (Texts{"0,00", "0,00", "0,00", "0,00"}));

  write_hansen_invoice();
  EXPECT_STREQ(shown.customer_field().display_label().label(), "Hansen ApS");
  EXPECT_EQ(lines(), (Texts{"Konsulenttimer, 2 timer à kr 850,00|" + account_text(1100) + "|S25|1.700,00",
                            "Administrationsgebyr|" + account_text(1130) + "||200,00", "Tak for handlen|||"}));
  EXPECT_EQ(totals(), (Texts{"1.700,00", "425,00", "200,00", "2.325,00"}));
  testing::save_screenshot(shown, "ny_faktura");

  {
    // The preview is marked KLADDE, in its name too, and changes nothing in the book.
    const testing::Recorded_opener viewer;
    testing::press_key(shown, FL_F + 8);
    ASSERT_EQ(viewer.opened().size(), 1u);
    const fs::path preview = viewer.opened().front().path;
    EXPECT_NE(preview.filename().string().find(" - KLADDE.pdf"), std::string::npos) << preview;
    testing::expect_valid_pdf(preview);
    const std::string text = testing::pdf_text(preview);
    EXPECT_NE(text.find("KLADDE"), std::string::npos) << text;
    EXPECT_NE(text.find("Konsulenttimer, 2 timer à kr 850,00"), std::string::npos) << text;
    EXPECT_TRUE(book().invoices().empty());
  }

  files_to_attach = {source("aftale.pdf")};
  testing::press_key(shown, FL_F + 4);
  EXPECT_EQ(voucher_dialogues, 1);
  EXPECT_EQ(shown.voucher_files().voucher_list().size(), 1u);

  const testing::Temporary_folder copies;
  const testing::Chosen_file folder(copies.path().string());
  const testing::Shown_boxes boxes;
  testing::press_key(shown, FL_F + 10);

  ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.boxes.front().message;
  EXPECT_EQ(boxes.boxes[0].title, "Talvero");
  EXPECT_EQ(boxes.boxes[0].message, "Fakturaen er bogført og pdf-fil er kopieret til den valgte folder");
  EXPECT_EQ(book().invoices().get_by_number(Invoice_number(1)),
            (Invoice{hansen().internal_uuid, Invoice_number(1), invoice_day, Simple_date(2024, 3, 19), Money(2325)}));
  EXPECT_EQ(invoice_comments().front(), "F1 udstedt til Hansen ApS, (" + hansen().internal_uuid + ")");
  EXPECT_EQ(book().get_balance(Account_or_invoice_number(Invoice_number(1))), Money(2325));
  EXPECT_EQ(book().vouchers().find(Transaction_or_invoice_number(Invoice_number(1))), 2);
  EXPECT_EQ(book().cget_user_files()->get_remembered_folder("kopi_faktura"), fs::absolute(copies.path()));

  // The document kept with the invoice and its copy are the same final PDF, without KLADDE.
  const fs::path copy = only_file(copies.path());
  const fs::path kept = invoice_voucher(Invoice_number(1));
  EXPECT_EQ(testing::read_file(copy), testing::read_file(kept));
  EXPECT_EQ(copy.filename().string().find("KLADDE"), std::string::npos) << copy;
  testing::expect_valid_pdf(copy);
  const std::string text = testing::pdf_text(copy);
  for (const char* expected : {"FAKTURA", "Hansen ApS", "Deres reference: Ordre 4", "Tak for handlen", "2.325,00 kr"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("KLADDE"), std::string::npos) << text;

  // Ready for the next customer: nothing of the last invoice stays, its attention and
  // reference included.
  EXPECT_STREQ(shown.number_display().label(), "F2");
  EXPECT_EQ(shown.customer_field().get_text(), "");
  EXPECT_EQ(shown.attention_field().get_text(), "");
  EXPECT_EQ(shown.reference_field().get_text(), "");
  EXPECT_EQ(shown.credit_note_button().value(), 0);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(totals(), (Texts{"0,00", "0,00", "0,00", "0,00"}));
  EXPECT_STREQ(shown.date_display().label(), "2024-03-11");
  EXPECT_TRUE(shown.voucher_files().voucher_list().empty());
  EXPECT_TRUE(shown.shown());
}

TEST_F(New_invoice_dialogue_test, a_credit_note_is_posted_negative_and_named_in_every_message) {
  open_invoice_book();
  New_invoice_dialogue& shown = open_new_invoice();
  choose_customer("jensen");
  add_line(the_fee);
  testing::click(shown.credit_note_button());
  EXPECT_EQ(totals(), (Texts{"0,00", "0,00", "200,00", "200,00"}));
  // A credit note needs no due date.
  testing::type_and_leave(shown.due_date_field(), "");

  const testing::Temporary_folder copies;
  const testing::Chosen_file folder(copies.path().string());
  const testing::Shown_boxes boxes;
  testing::press_key(shown, FL_F + 10);

  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, "Kreditnota er bogført og pdf-fil er kopieret til den valgte folder");
  EXPECT_EQ(book().invoices().get_by_number(Invoice_number(1)).total, Money(-200));
  const std::string text = testing::pdf_text(only_file(copies.path()));
  EXPECT_NE(text.find("KREDITNOTA"), std::string::npos) << text;
  EXPECT_EQ(shown.credit_note_button().value(), 0);
}

// F10 stops at the first thing missing, before any folder is asked for, and posts nothing.
TEST_F(New_invoice_dialogue_test, refuses_an_invoice_that_is_not_complete) {
  struct Case {
    const char* what;
    const char* customer;
    bool with_line;
    const char* due_date;
    const char* message;
  };
  const Case cases[] = {
      {"no customer", "", true, "2024-03-19", "Kunde ikke valgt"},
      {"a name that is no customer", "Hansen A/S", true, "2024-03-19", "Kunde ikke valgt"},
      {"no lines", "hansen", false, "2024-03-19", "Fakturalinjer mangler"},
      {"no due date", "hansen", true, "", "Ugyldig forfaldsdato"},
      {"a due date that is no date", "hansen", true, "31-02", "Ugyldig forfaldsdato"},
      {"due before the invoice", "hansen", true, "2024-03-10", "Forfaldsdato kan ikke være før fakturadato"},
  };
  open_invoice_book();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    New_invoice_dialogue& shown = open_new_invoice();
    choose_customer(c.customer);
    if (c.with_line) add_line(the_fee);
    testing::type_and_leave(shown.due_date_field(), c.due_date);
    const testing::Chosen_file folder(sources.path().string());
    const testing::Shown_boxes boxes;
    testing::press_key(shown, FL_F + 10);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Fejl ved bogføring af fakturaen");
    EXPECT_EQ(boxes.boxes[0].message, c.message);
    EXPECT_TRUE(folder.start_folders.empty()) << "no folder is asked for";
    EXPECT_TRUE(book().invoices().empty());
    EXPECT_EQ(lines().size(), c.with_line ? 1u : 0u);
    EXPECT_TRUE(shown.shown());
  }
}

// The product was changed to a VAT code that may not be used on an invoice after the line was
// written: the commit stops with the calculation's message, nothing is printed or posted from
// the calculation before, and the dialogue stays open with the lines as typed.
TEST_F(New_invoice_dialogue_test, a_calculation_error_stops_the_commit_and_keeps_the_lines) {
  open_invoice_book();
  New_invoice_dialogue& shown = open_new_invoice();
  choose_customer("hansen");
  add_line(two_hours);
  add_line(the_fee);
  ASSERT_EQ(totals(), (Texts{"1.700,00", "425,00", "200,00", "2.325,00"}));
  shown.draft().items[0].product.momskode = "KHALV";

  const testing::Chosen_file folder(sources.path().string());
  const testing::Shown_boxes boxes;
  testing::press_key(shown, FL_F + 10);

  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "Fejl ved bogføring af fakturaen");
  EXPECT_EQ(boxes.boxes[0].message,
            "Ved fakturering kan momskode 'KHALV' ikke benyttes,\nda denne har en fradragsfaktor, der ikke er "
            "1.\nMomskoden kan derfor kun benyttes ved indkøb.");
  EXPECT_TRUE(shown.shown());
  EXPECT_TRUE(folder.start_folders.empty());
  EXPECT_TRUE(book().invoices().empty());
  EXPECT_TRUE(invoice_comments().empty());
  EXPECT_EQ(lines().size(), 2u);
  EXPECT_STREQ(shown.customer_field().display_label().label(), "Hansen ApS");
  EXPECT_TRUE(shown.draft().invoice_calculation.daybook_entries.empty());
  EXPECT_EQ(totals(), (Texts{"", "", "", ""})) << "no totals of an older calculation are shown";
}

// A line whose calculation fails while the invoice is written ends the dialogue, as its box
// says; nothing is posted.
TEST_F(New_invoice_dialogue_test, a_calculation_error_while_writing_closes_the_dialogue) {
  testing::Book_content content = testing::invoice_book_content();
  content.products.push_back(testing::product("halv", "Halv moms", "100,00", "", 1100, "KHALV"));
  open_new_book("Firma", content);
  New_invoice_dialogue& shown = open_new_invoice();
  const testing::Shown_boxes boxes;
  add_line({"halv", "", "", ""});
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "Fakturaen kunne ikke behandles");
  EXPECT_EQ(boxes.boxes[0].message.rfind("Der blev fundet følgende fejl:\nVed fakturering kan momskode 'KHALV'", 0),
            0u)
      << boxes.boxes[0].message;
  EXPECT_FALSE(shown.shown());
  EXPECT_TRUE(book().invoices().empty());
}

TEST_F(New_invoice_dialogue_test, a_copy_that_would_replace_a_file_is_refused_after_the_posting) {
  open_invoice_book();
  New_invoice_dialogue& shown = open_new_invoice();
  write_hansen_invoice();
  const testing::Temporary_folder copies;
  const testing::Chosen_file folder(copies.path().string());
  {
    // The file name the PDF will have, from the preview's.
    const testing::Recorded_opener viewer;
    testing::press_key(shown, FL_F + 8);
    ASSERT_EQ(viewer.opened().size(), 1u);
    std::string name = viewer.opened().front().path.filename().string();
    name.replace(name.find(" - KLADDE"), 9, "");
    testing::write_file(copies / name, "tidligere");
  }
  const testing::Shown_boxes boxes;
  testing::press_key(shown, FL_F + 10);

  ASSERT_EQ(boxes.titles(), (Texts{"Fejl ved kopiering af pdf-fil til valgte folder", "Talvero"}));
  EXPECT_NE(boxes.boxes[0].message.find("findes allerede"), std::string::npos) << boxes.boxes[0].message;
  EXPECT_EQ(boxes.boxes[1].message, "Fakturaen er bogført - pdf-fil kan hentes under 'Vis'->'Bilagsfiler'");
  EXPECT_EQ(testing::read_file(only_file(copies.path())), "tidligere");
  EXPECT_TRUE(book().invoices().contains(Invoice_number(1)));
  testing::expect_valid_pdf(invoice_voucher(Invoice_number(1)));
  EXPECT_STREQ(shown.number_display().label(), "F2");
}

// A company name that fills its field still issues invoices: the user reads that the invoice
// is posted and copied, and finds the PDF in the folder under the name cut to fit.
TEST_F(New_invoice_dialogue_test, a_company_name_that_fills_its_field_still_issues_the_invoice) {
  std::string company;
  for (int letter = 0; letter < 256; ++letter) company += "æ";
  testing::Book_content content = testing::invoice_book_content();
  content.company_information.set("firmanavn", company);
  open_new_book("Firma", content);
  New_invoice_dialogue& shown = open_new_invoice();
  choose_customer("hansen");
  add_line(two_hours);
  const testing::Temporary_folder copies;
  const testing::Chosen_file folder(copies.path().string());
  const testing::Shown_boxes boxes;
  testing::press_key(shown, FL_F + 10);

  ASSERT_EQ(boxes.titles(), Texts{"Talvero"});
  EXPECT_EQ(boxes.boxes[0].message, "Fakturaen er bogført og pdf-fil er kopieret til den valgte folder");
  {
    // The box as the user reads it.
    testing::Modal_answers answer = testing::answer_modal_with("OK");
    answer.look = [](Fl_Window& box) { testing::save_screenshot(box, "faktura_langt_firmanavn"); };
    run_choice_dialogue(boxes.boxes[0]);
    EXPECT_TRUE(answer.answered());
  }
  const fs::path copy = only_file(copies.path());
  EXPECT_EQ(copy.filename().string(), "Faktura 1 fra " + company.substr(0, 2 * 118) + ".pdf");
  testing::expect_valid_pdf(copy);
  EXPECT_TRUE(book().invoices().contains(Invoice_number(1)));
  EXPECT_STREQ(shown.number_display().label(), "F2");
}

// A double posting the user refuses posts nothing and keeps the attached file; the next
// attempt, confirmed, posts the invoice with it.
TEST_F(New_invoice_dialogue_test, a_refused_double_posting_keeps_the_files_for_the_retry) {
  open_invoice_book();
  {
    // Hansen's invoice of the same day and amount, posted before.
    const Invoice_draft earlier = testing::hansen_draft(book(), Invoice_number(1));
    ASSERT_EQ(earlier.invoice_date, invoice_day);
    Daybook_vouchers none(temporary.path() / "liste", temporary.path() / "bilag", 0);
    book().commit_invoice(earlier.invoice(), earlier.invoice_calculation.daybook_entries, none, true);
  }
  New_invoice_dialogue& shown = open_new_invoice();
  choose_customer("hansen");
  add_line(two_hours);
  add_line(the_fee);
  files_to_attach = {source("aftale.pdf")};
  testing::press_key(shown, FL_F + 4);

  const testing::Temporary_folder copies;
  const testing::Chosen_file folder(copies.path().string());
  {
    testing::Shown_boxes boxes;
    boxes.answers_in_order = {1};  // "Nej hov, det er en fejl! (Esc)"
    testing::press_key(shown, FL_F + 10);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, "Talvero");
    EXPECT_EQ(boxes.boxes[0].message.rfind("Der er allerede registreret en faktura med nummer F1 til\nHansen ApS\n", 0),
              0u)
        << boxes.boxes[0].message;
    EXPECT_EQ(boxes.boxes[0].buttons[0], "Nej hov, det er en fejl! (Esc)");
    EXPECT_EQ(boxes.boxes[0].buttons[1], "Det er med &vilje");
    EXPECT_EQ(boxes.boxes[1].title, "Fejl ved bogføring af fakturaen");
    EXPECT_EQ(boxes.boxes[1].message, "Afbrudt - mulig dobbeltpostering");
  }
  EXPECT_EQ(book().invoices().size(), 1u);
  EXPECT_EQ(shown.voucher_files().voucher_list().size(), 1u);
  EXPECT_EQ(lines().size(), 2u);

  {
    testing::Shown_boxes boxes;
    boxes.answers_in_order = {2};  // "Det er med &vilje"
    testing::press_key(shown, FL_F + 10);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].message, "Fakturaen er bogført og pdf-fil er kopieret til den valgte folder");
  }
  EXPECT_TRUE(book().invoices().contains(Invoice_number(2)));
  EXPECT_EQ(book().vouchers().find(Transaction_or_invoice_number(Invoice_number(2))), 2);
  EXPECT_STREQ(shown.number_display().label(), "F3");
}

// A preview that cannot be written says why and opens nothing.
TEST_F(New_invoice_dialogue_test, a_preview_of_an_incomplete_invoice_says_what_is_missing) {
  open_invoice_book();
  New_invoice_dialogue& shown = open_new_invoice();
  add_line(the_fee);
  const testing::Recorded_opener viewer;
  const testing::Shown_boxes boxes;
  testing::press_key(shown, FL_F + 8);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "generering af faktura mislykkedes");
  EXPECT_EQ(boxes.boxes[0].message, "Kunde ikke valgt");
  EXPECT_TRUE(viewer.opened().empty());
  EXPECT_TRUE(shown.shown());
}

// Escape asks before an invoice with a customer or a line is thrown away; an empty one goes
// without a question.
TEST_F(New_invoice_dialogue_test, closing_asks_only_when_there_is_something_to_lose) {
  open_invoice_book();
  {
    New_invoice_dialogue& shown = open_new_invoice();
    const testing::Shown_boxes boxes;
    testing::press_key(shown, FL_Escape);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(shown.shown());
  }
  New_invoice_dialogue& shown = open_new_invoice();
  add_line(the_fee);
  {
    testing::Shown_boxes boxes;
    boxes.answers_in_order = {1};  // "Tilbage til fakturaen (Esc)"
    testing::press_key(shown, FL_Escape);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].message, "Fakturaen er ikke bogført!");
    EXPECT_EQ(boxes.boxes[0].buttons[1], "&Slet fakturaen");
    EXPECT_TRUE(shown.shown());
    EXPECT_EQ(lines().size(), 1u);
  }
  testing::Shown_boxes boxes;
  boxes.answers_in_order = {2};  // "&Slet fakturaen"
  testing::press_key(shown, FL_Escape);
  EXPECT_FALSE(shown.shown());
  EXPECT_TRUE(book().invoices().empty());
}

// The menu item opens the dialogue on the host's book; the window title names it.
TEST_F(New_invoice_dialogue_test, the_menu_item_opens_the_dialogue) {
  open_invoice_book();
  install_debtor_views();
  const Menu_dialogue* run = installed_menu_dialogue(Command::issue_invoice);
  ASSERT_NE(run, nullptr);
  testing::Modal_answers answers(testing::pressing(FL_Escape));
  (*run)(host);
  EXPECT_EQ(answers.titles(), Texts{"Talvero - Firma - Ny faktura/kreditnota"});
  install_menu_dialogue(Command::issue_invoice, {});
  install_menu_dialogue(Command::record_invoice, {});
}

TEST_F(New_invoice_dialogue_test, fits_the_screen_at_the_largest_text_size) {
  open_invoice_book();
  const Scoped_look_and_feel_change trying_out;
  rescale_ui_style(ui_style(), 1.4);
  New_invoice_dialogue& shown = open_new_invoice();
  EXPECT_LE(shown.w(), 1280);
  EXPECT_LE(shown.h(), 1024);
  testing::Modal_answers answers([](Fl_Window& window) {
    EXPECT_LE(window.w(), 1280);
    auto& line = dynamic_cast<Invoice_item_dialogue&>(window);
    testing::write_line(line, two_hours);
    testing::save_screenshot(window, "fakturalinje_stor_tekst");
    testing::click_button_or_close(window, "&Gem");
  });
  testing::press_key(shown, FL_F + 3);
  EXPECT_TRUE(answers.answered());
  choose_customer("hansen");
  testing::type_and_leave(shown.attention_field(), "Jens Jensen");
  EXPECT_EQ(totals(), (Texts{"1.700,00", "425,00", "0,00", "2.125,00"}));
  testing::save_screenshot(shown, "ny_faktura_stor_tekst");
}

}  // namespace
}  // namespace valnor
