#include "talvero_gui/debtors/new_invoice_dialogue.h"

#include "talvero_engine/book/book_lookups.h"
#include "talvero_gui/debtors/debtor_views.h"
#include "talvero_engine/voucher_files/recorded_opener.h"
#include "support/environment_scope.h"
#include "gui_support/layout_checks.h"
#include "talvero_gui/debtors/invoice_dialogue_fixture.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_engine/year_end/book_close.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dispatch/deferred_calls.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>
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

  // "Bogfør (F10)" with a folder for the copy chosen, as the user posts an invoice that is
  // complete.
  void post_complete_invoice() {
    const testing::Temporary_folder copies;
    const testing::Chosen_file folder(copies.path().string());
    const testing::Shown_boxes boxes;
    testing::press_key(dialogue(), FL_F + 10);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].message, "Fakturaen er bogført og pdf-fil er kopieret til den valgte folder");
  }

  // Whatever the desktop's opener has reported from its thread has been handled once a later
  // wake-up has.
  static void wait_for_reports() {
    bool woken = false;
    std::thread([&woken] { dispatch_from_any_thread([&woken] { woken = true; }); }).join();
    ASSERT_TRUE(testing::run_until([&woken] { return woken; }));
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
// Once the box is answered, the field its message names has the keyboard.
TEST_F(New_invoice_dialogue_test, refuses_an_invoice_that_is_not_complete) {
  using To_mend = Fl_Widget& (*)(New_invoice_dialogue&);
  const To_mend customer = [](New_invoice_dialogue& d) -> Fl_Widget& { return d.customer_field(); };
  const To_mend due_date = [](New_invoice_dialogue& d) -> Fl_Widget& { return d.due_date_field(); };
  struct Case {
    const char* what;
    const char* customer;
    bool with_line;
    const char* due_date;
    const char* message;
    To_mend to_mend;
  };
  const Case cases[] = {
      {"no customer", "", true, "2024-03-19", "Kunde ikke valgt", customer},
      {"a name that is no customer", "Hansen A/S", true, "2024-03-19", "Kunde ikke valgt", customer},
      {"no lines", "hansen", false, "2024-03-19", "Fakturalinjer mangler",
       [](New_invoice_dialogue& d) -> Fl_Widget& { return d.line_table(); }},
      {"no due date", "hansen", true, "", "Ugyldig forfaldsdato", due_date},
      {"a due date that is no date", "hansen", true, "31-02", "Ugyldig forfaldsdato", due_date},
      {"due before the invoice", "hansen", true, "2024-03-10", "Forfaldsdato kan ikke være før fakturadato", due_date},
  };
  open_invoice_book();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    New_invoice_dialogue& shown = open_new_invoice();
    choose_customer(c.customer);
    if (c.with_line) add_line(the_fee);
    testing::type_and_leave(shown.due_date_field(), c.due_date);
    testing::click(shown.attention_field());
    const testing::Chosen_file folder(sources.path().string());
    {
      // The dialogue itself is modal too, and waits unanswered while the box is not up.
      const testing::Modal_answers box(std::vector<testing::Modal_answers::Step>{
          {"Fejl ved bogføring af fakturaen", [](Fl_Window& window) { testing::click_button_or_close(window, "Luk"); }}});
      testing::press_key(shown, FL_F + 10);
      ASSERT_EQ(box.windows_answered(), 1u);
      const Texts texts = box.texts();
      EXPECT_NE(std::ranges::find(texts, c.message), texts.end());
    }
    EXPECT_TRUE(folder.start_folders.empty()) << "no folder is asked for";
    EXPECT_TRUE(book().invoices().empty());
    EXPECT_EQ(lines().size(), c.with_line ? 1u : 0u);
    EXPECT_TRUE(shown.shown());
    Fl_Widget& to_mend = c.to_mend(shown);
    EXPECT_TRUE(testing::run_until([&to_mend] { return to_mend.contains(Fl::focus()) != 0; }))
        << "the keyboard is where the message says";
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

// A line the invoice cannot take (a VAT code that may not be invoiced, an amount past what
// the invoice can total, a product on a sum account) is refused in the line dialogue, which
// stays for the user to mend or leave; the invoice keeps all that was typed in it, and the
// field to mend has the keyboard.
TEST_F(New_invoice_dialogue_test, a_line_the_invoice_cannot_take_is_refused_and_the_invoice_kept) {
  struct Case {
    const char* product;
    const char* message;  // the start of the refusal
    bool price_to_mend;   // else the product
  };
  const Case cases[] = {
      {"halv", "Ved fakturering kan momskode 'KHALV' ikke benyttes", false},
      {"stor", "\"11.250.000.000.200,00\" er ikke et gyldigt beløb", true},
      {"sum", "Der kan ikke posteres på varens konto \"1190, Omsætning i alt\"", false},
  };
  testing::Book_content content = testing::invoice_book_content();
  content.products.push_back(testing::product("halv", "Halv moms", "100,00", "", 1100, "KHALV"));
  content.products.push_back(testing::product("stor", "Stor ordre", "9.000.000.000.000,00", "", 1100, "S25"));
  content.products.push_back(testing::product("sum", "Sumvare", "100,00", "", 1190, ""));
  open_new_book("Firma", content);
  New_invoice_dialogue& shown = open_new_invoice();
  choose_customer("hansen");
  testing::type_and_leave(shown.attention_field(), "Jens");
  add_line(the_fee);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    const testing::Shown_boxes boxes;
    testing::Modal_answers answers([&c](Fl_Window& window) {
      auto& line = dynamic_cast<Invoice_item_dialogue&>(window);
      testing::write_line(line, {c.product, "", "", ""});
      testing::click_button_or_close(line, "&Gem");
      EXPECT_TRUE(line.shown()) << "the line dialogue stays";
      Generic_input_field& to_mend = c.price_to_mend ? line.price_field() : line.product_field();
      EXPECT_TRUE(testing::run_until([&to_mend] { return to_mend.contains(Fl::focus()) != 0; }));
      testing::press_key(window, FL_Escape);
    });
    testing::press_key(shown, FL_F + 3);
    ASSERT_TRUE(answers.answered());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Fejl i fakturapost");
    EXPECT_EQ(boxes.boxes[0].message.rfind(c.message, 0), 0u) << boxes.boxes[0].message;
    EXPECT_TRUE(shown.shown());
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(totals(), (Texts{"0,00", "0,00", "200,00", "200,00"}));
    EXPECT_STREQ(shown.customer_field().display_label().label(), "Hansen ApS");
    EXPECT_EQ(shown.attention_field().get_text(), "Jens");
  }

  // The invoice as it was is posted.
  post_complete_invoice();
  EXPECT_EQ(book().invoices().get_by_number(Invoice_number(1)).total, Money(200));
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

// After a refusal that names no field (here the folder chooser cancelled) the customer field
// has the keyboard, and what the user types next reaches it.
TEST_F(New_invoice_dialogue_test, after_a_refusal_that_names_no_field_the_customer_field_has_the_keyboard) {
  open_invoice_book();
  New_invoice_dialogue& shown = open_new_invoice();
  choose_customer("hansen");
  add_line(the_fee);
  const File_chooser_function chooser = replace_file_chooser([](const File_chooser_request&) {
    return File_chooser_answer{File_chooser_answer::Outcome::cancelled, {}, {}};
  });
  {
    const testing::Modal_answers box(std::map<std::string, std::string>{{"Fejl ved bogføring af fakturaen", "Luk"}});
    testing::press_key(shown, FL_F + 10);
    replace_file_chooser(chooser);
    ASSERT_EQ(box.windows_answered(), 1u);
    const Texts texts = box.texts();
    EXPECT_NE(std::ranges::find(texts, "Folder til faktura ikke valgt"), texts.end());
  }
  ASSERT_TRUE(testing::run_until([&shown] { return shown.customer_field().contains(Fl::focus()) != 0; }));
  testing::press_key(shown, FL_Home);
  testing::press_key(shown, FL_End, FL_SHIFT);
  for (const char key : std::string("jensen")) testing::press_key(shown, key);
  testing::press_key(shown, FL_Tab);
  EXPECT_STREQ(shown.customer_field().display_label().label(), "Jensen & Søn");
}

// An invoice number out of sequence is asked about once for one posting, though both the
// posting and the writing of its document check it.
TEST_F(New_invoice_dialogue_test, a_number_out_of_sequence_is_asked_about_once) {
  open_invoice_book();
  {
    const Invoice_draft earlier = testing::hansen_draft(book(), Invoice_number(1));
    Daybook_vouchers none(temporary.path() / "liste", temporary.path() / "bilag", 0);
    book().commit_invoice(earlier.invoice(), earlier.invoice_calculation.daybook_entries, none, true);
  }
  book().change_next_invoice_number(Invoice_number(5));
  New_invoice_dialogue& shown = open_new_invoice();
  EXPECT_STREQ(shown.number_display().label(), "F5");
  choose_customer("jensen");
  add_line(the_fee);
  const testing::Temporary_folder copies;
  const testing::Chosen_file folder(copies.path().string());
  testing::Shown_boxes boxes;
  boxes.answers_in_order = {2};  // "Det er med &vilje"
  testing::press_key(shown, FL_F + 10);
  int asked = 0;
  for (const Message_box& box : boxes.boxes) asked += box.message.rfind("Foregående fakturanummer var F1\n", 0) == 0;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(boxes.boxes.back().message, "Fakturaen er bogført og pdf-fil er kopieret til den valgte folder");
  EXPECT_TRUE(book().invoices().contains(Invoice_number(5)));
}

// In a closed book whose temporary settings allow postings, an invoice is posted and its
// entries are kept for the next period as the daybook's late entries are: the receivable on
// the debtor control account, the income on the carried result, the VAT on its own account,
// all dated the next period's first day.
TEST_F(New_invoice_dialogue_test, an_invoice_in_a_closed_book_is_kept_for_the_next_period) {
  open_invoice_book();
  temporary_settings.allow_closed_book_changes = true;
  book().set_closed();
  New_invoice_dialogue& shown = open_new_invoice();
  choose_customer("hansen");
  add_line(two_hours);
  post_complete_invoice();
  ASSERT_TRUE(book().invoices().contains(Invoice_number(1)));
  EXPECT_STREQ(shown.number_display().label(), "F2");

  const auto carried = [](const std::vector<Daybook_entry>& entries) {
    Texts texts;
    for (const Daybook_entry& entry : entries)
      texts.push_back(entry.bilag + "|" + entry.dato + "|" + entry.konto + "|" + entry.til_debet + "|" +
                      entry.fra_kredit);
    return texts;
  };
  const Texts expected = carried(book().post_close_entries());
  EXPECT_EQ(expected, (Texts{"1|2025-01-01|5620||1.700,00", "1|2025-01-01|5810||425,00",
                             "1|2025-01-01|F1|2.125,00|"}));
  EXPECT_EQ(carried(read_daybook_file(book().folder() / "efterposteringer.csv", "efterposteringer")), expected);
}

// Where the year-end close made the next period's book, the notice before the dialogue names
// it and says that the number comes from its series and the invoice is entered there too; the
// dialogue then numbers the invoice so, and the next book takes it.
TEST_F(New_invoice_dialogue_test, a_closed_book_with_a_next_book_hands_it_the_invoice_and_its_number) {
  open_invoice_book();
  {
    Book next = Book_close(book()).close("Firma 2025", Simple_date(2025, 12, 31));
    next.change_next_invoice_number(Invoice_number(7));
  }
  temporary_settings.allow_closed_book_changes = true;
  temporary_settings.allow_first_or_last_day = true;
  const testing::Shown_boxes boxes;
  EXPECT_TRUE(invoice_dialogue_may_open(book()));
  ASSERT_EQ(boxes.titles(), Texts{"Regnskabet er afsluttet"});
  EXPECT_EQ(boxes.boxes[0].message,
            "Dette regnskab er afsluttet.\n\n"
            "Du kan bogføre fakturaer og kreditnotaer i regnskabet.\n"
            "Fakturanummeret tages fra den nummerserie, som regnskabet for næste periode,\n"
            "\"Firma 2025\", bruger, og fakturaen bliver også oprettet i \"Firma 2025\".\n"
            "En redigeret udgave af fakturaens posteringer bliver gemt som efterposteringer, som du\n"
            "med \"Funktioner\"->\"Eksportér fil med efterposteringer\" overfører til en fil, der kan\n"
            "importeres i \"Firma 2025\".\n");
  {
    // The box as the user reads it.
    testing::Modal_answers answer = testing::answer_modal_with("Luk");
    answer.look = [](Fl_Window& box) { testing::save_screenshot(box, "faktura_afsluttet_regnskab"); };
    run_choice_dialogue(boxes.boxes[0]);
    EXPECT_TRUE(answer.answered());
  }

  New_invoice_dialogue& shown = open_new_invoice();
  EXPECT_STREQ(shown.number_display().label(), "F7");
  choose_customer("hansen");
  add_line(two_hours);
  post_complete_invoice();
  EXPECT_STREQ(shown.number_display().label(), "F8");
  const Book next = open("Firma 2025");
  EXPECT_TRUE(next.invoices().contains(Invoice_number(7)));
  EXPECT_EQ(next.get_next_invoice_number(), Invoice_number(8));
}

// A copy of the next book restored beside it is named in the notice, which says that only the
// book the close made takes the invoice; and a next book in use is told in a box before the
// dialogue opens, not when the invoice is posted.
TEST_F(New_invoice_dialogue_test, the_notice_names_a_restored_copy_and_refuses_a_next_book_in_use) {
  open_invoice_book();
  fs::path next_folder;
  {
    const Book next = Book_close(book()).close("Firma 2025", Simple_date(2025, 12, 31));
    next_folder = next.folder();
  }
  temporary_settings.allow_closed_book_changes = true;
  const testing::Temporary_folder backup;
  fs::copy(next_folder, backup.path(), fs::copy_options::recursive);
  open("Firma 2025").rename("Firma 2025, første udgave");
  restore(backup.path());
  {
    const testing::Shown_boxes boxes;
    EXPECT_TRUE(invoice_dialogue_may_open(book()));
    ASSERT_EQ(boxes.titles(), Texts{"Regnskabet er afsluttet"});
    EXPECT_NE(boxes.boxes[0].message.find(
                  "\"Firma 2025\" er en kopi af \"Firma 2025, første udgave\", gendannet ved siden af det.\n"
                  "Fakturaen oprettes kun i \"Firma 2025, første udgave\", som årsafslutningen oprettede; i kopien "
                  "springes\nfakturanummeret blot over, så det ikke gives to gange.\n"),
              std::string::npos)
        << boxes.boxes[0].message;
    testing::Modal_answers answer = testing::answer_modal_with("Luk");
    answer.look = [](Fl_Window& box) { testing::save_screenshot(box, "faktura_afsluttet_regnskab_kopi"); };
    run_choice_dialogue(boxes.boxes[0]);
    EXPECT_TRUE(answer.answered());
  }
  const Book in_use = open("Firma 2025, første udgave");
  const testing::Shown_boxes boxes;
  EXPECT_FALSE(invoice_dialogue_may_open(book()));
  ASSERT_EQ(boxes.titles(), Texts{"Regnskabet er afsluttet"});
  EXPECT_EQ(boxes.boxes[0].message,
            "Regnskabet for næste periode \"Firma 2025, første udgave\" er i brug. Luk det, før du bogfører i det "
            "afsluttede regnskab.");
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

// On a machine where no program shows PDF files, "Vis fakturakladde (F8)" says so and where
// the draft was written, whether the desktop's opener cannot be started or ends without
// finding a program.
TEST_F(New_invoice_dialogue_test, a_preview_no_program_shows_says_where_the_draft_is) {
  // As at start-up: the opener's report from its own thread wakes the event loop.
  static const bool locked = Fl::lock() == 0;
  ASSERT_TRUE(locked);
  open_invoice_book();
  New_invoice_dialogue& shown = open_new_invoice();
  write_hansen_invoice();
  const testing::Temporary_folder programs;
  testing::write_file(programs / "xdg-open", "#!/bin/sh\nexit 3\n");
  fs::permissions(programs / "xdg-open", fs::perms::owner_all);
  for (const bool opener_found : {false, true}) {
    SCOPED_TRACE(opener_found ? "xdg-open finds no program" : "no xdg-open");
    const testing::Shown_boxes boxes;
    {
      const testing::Environment_scope path("PATH", (opener_found ? programs.path() : programs / "tom").string());
      testing::press_key(shown, FL_F + 8);
      ASSERT_TRUE(testing::run_until([&boxes] { return !boxes.boxes.empty(); }));
    }
    EXPECT_EQ(boxes.titles(), Texts{"Fakturakladden kan ikke vises"});
    const std::string& message = boxes.boxes[0].message;
    const std::string lead =
        "Der blev ikke fundet noget program, der kan vise pdf-filer.\n\nFakturakladden er gemt som:\n";
    ASSERT_EQ(message.rfind(lead, 0), 0u) << message;
    const fs::path draft = message.substr(lead.size());
    EXPECT_NE(draft.filename().string().find(" - KLADDE.pdf"), std::string::npos) << draft;
    testing::expect_valid_pdf(draft);
  }
}

// The desktop's opener tells that no program showed the draft only as it ends, seconds after
// "Vis fakturakladde (F8)": here while the folder chooser of "Bogfør (F10)" is open. The notice
// comes while the user still looks at that draft, after a posting that was refused too, and
// not at all once the invoice is posted, nor once the dialogue has closed.
TEST_F(New_invoice_dialogue_test, a_late_notice_that_the_draft_was_not_shown_never_follows_the_posting) {
  // As at start-up: the opener's report from its own thread wakes the event loop.
  static const bool locked = Fl::lock() == 0;
  ASSERT_TRUE(locked);
  open_invoice_book();
  const testing::Temporary_folder copies;
  const std::string notice_title = "Fakturakladden kan ikke vises";
  struct Case {
    const char* what;
    std::string folder;  // empty: the chooser is cancelled
    // The last box: the notice after the refusal, or the posting's information.
    std::string last_box;
  };
  const Case cases[] = {
      {"refused, the draft still there", "", notice_title},
      {"posted", copies.path().string(), "Talvero"},
  };
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    New_invoice_dialogue& shown = open_new_invoice();
    write_hansen_invoice();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const testing::Recorded_opener viewer;
      testing::press_key(shown, FL_F + 8);
      ASSERT_EQ(viewer.opened().size(), 1u);
      const testing::Chosen_file folder(c.folder, [&viewer] { std::thread(viewer.opened()[0].not_shown).join(); });
      testing::Shown_boxes boxes;
      // The second time, the same invoice again is posted with the user's consent.
      boxes.answers["Talvero"] = 2;
      testing::press_key(shown, FL_F + 10);
      wait_for_reports();
      const Texts titles = boxes.titles();
      ASSERT_FALSE(titles.empty());
      EXPECT_EQ(titles.back(), c.last_box);
      EXPECT_EQ(std::ranges::count(titles, notice_title), c.last_box == notice_title ? 1 : 0);
      if (titles.back() != notice_title) continue;
      // The notice as the user reads it.
      const Message_box notice = boxes.boxes.back();
      const testing::Modal_answers look({{notice.title, [zoom](Fl_Window& window) {
                                           testing::expect_readable_layout(window);
                                           testing::save_screenshot(
                                               window, "kladde_ikke_vist_" + std::to_string(static_cast<int>(zoom * 10)));
                                           testing::click_button_or_close(window, "Luk");
                                         }}});
      run_choice_dialogue(notice);
      EXPECT_TRUE(look.answered());
    }
  }
  EXPECT_EQ(book().invoices().size(), 2u);

  New_invoice_dialogue& shown = open_new_invoice();
  write_hansen_invoice();
  const testing::Recorded_opener viewer;
  testing::press_key(shown, FL_F + 8);
  ASSERT_EQ(viewer.opened().size(), 1u);
  testing::Shown_boxes boxes;
  boxes.answers_in_order = {2};  // "&Slet fakturaen"
  testing::press_key(shown, FL_Escape);
  // A new invoice begun: the old draft's notice is not about it.
  open_new_invoice();
  std::thread(viewer.opened()[0].not_shown).join();
  wait_for_reports();
  EXPECT_EQ(boxes.titles(), Texts{"Talvero"});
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
  const Installed_menu_dialogue* dialogue = installed_menu_dialogue(Command::issue_invoice);
  ASSERT_NE(dialogue, nullptr);
  testing::Modal_answers answers(testing::pressing(FL_Escape));
  dialogue->run(host);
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
