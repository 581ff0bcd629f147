// The debtor module through the real program: switched on, the company's invoice data typed,
// customers and products added, an invoice and a credit note issued with their PDFs, an
// invoice issued elsewhere recorded with its own PDF, and the invoice list and a customer's
// account sheet shown; then the book read back from the disk.

#include "e2e/journey_steps.h"
#include "support/pdf_checks.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/vouchers/voucher_record.h"
#include "ui_toolkit/tables/clipboard_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::create_book;
using testing::Private_display;
using testing::Talvero_driver;
using testing::User_home;

const std::string book_name = "Kaffekompagniet ApS";
std::string title(const std::string& words) { return "Talvero - " + book_name + " - " + words; }

// The company's invoice data as typed, field by field in the dialogue's order; an empty text
// leaves a field as it is.
const std::vector<std::string> company_fields = {
    "Kaffekompagniet ApS",         // Officielt navn
    "12345678",                    // cvr
    "Havnegade 4, 8000 Aarhus C",  // Adresse
    "86 12 34 56",                 // Telefon
    "post@kaffekompagniet.dk",     // Email
    "",                            // Web
    "Andelsbanken",                // Banknavn
    "1234",                        // Reg.nr
    "0001234567",                  // Konto
    "",                            // FI-kreditornummer
};

struct Typed_customer {
  std::string genvej, navn, email, telefon, adresse1, adresse2, cvr;
};
const Typed_customer hansen{"hansen", "Hansen & Søn ApS", "indkob@hansen.dk", "33 11 22 33",
                            "Strandvejen 12", "2900 Hellerup", "87654321"};
const Typed_customer cafe{"cafe", "Café Østerbro I/S", "", "", "Østerbrogade 101", "2100 København Ø", ""};

struct Typed_product {
  std::string genvej, tekst, enhedspris, enhed, konto;
  // What the book stores.
  Money price;
  const char* vat_code;
};
const Typed_product beans{"bonner", "Kaffebønner, 1 kg", "180,00", "pose", "1100", Money(180), "S25"};
const Typed_product grinder{"kvaern", "Kaffekværn", "1.200,00", "stk", "1100", Money(1200), "S25"};
const Typed_product course{"kursus", "Baristakursus", "750,00", "time", "1160", Money(750), "SFRI"};

// A line of an invoice: a product's shortcut and how many.
struct Typed_line {
  const Typed_product& product;
  std::string quantity;
  int count;
};

// The four totals a dialogue shows: subject to VAT, VAT at 25 %, VAT-free, total.
struct Totals {
  Money subject_to_vat{0}, vat{0}, vat_free{0}, total{0};
};
Totals totals_of(const std::vector<Typed_line>& lines) {
  Totals totals;
  for (const Typed_line& line : lines) {
    const Money amount = line.product.price * line.count;
    if (std::string(line.product.vat_code) == "S25")
      totals.subject_to_vat = totals.subject_to_vat + amount;
    else
      totals.vat_free = totals.vat_free + amount;
  }
  totals.vat = totals.subject_to_vat / 4;
  totals.total = totals.subject_to_vat + totals.vat + totals.vat_free;
  return totals;
}

const std::vector<Typed_line> invoice_lines = {{beans, "10", 10}, {grinder, "2", 2}, {course, "3", 3}};
const std::vector<Typed_line> credit_note_lines = {{beans, "4", 4}};
const std::vector<Typed_line> external_lines = {{beans, "5", 5}, {course, "2", 2}};

// A row of a table as the program copies it whole to the clipboard (ctrl+k), its cells by the
// headings above them.
using Cells = std::map<std::string, std::string>;

std::vector<Cells> copied_rows(const std::string& copied) {
  const std::vector<csv::Row> rows = read_clipboard_text(copied);
  std::vector<Cells> found;
  for (std::size_t row = 1; row < rows.size(); ++row) {
    Cells& cells = found.emplace_back();
    for (std::size_t column = 0; column < std::min(rows[0].size(), rows[row].size()); ++column)
      cells[rows[0][column]] = rows[row][column];
  }
  return found;
}

std::string cell(const Cells& row, const std::string& heading) {
  const auto found = row.find(heading);
  return found != row.end() ? found->second : "<ingen kolonne \"" + heading + "\">";
}

class Debtor_journey_test : public ::testing::Test {
protected:
  Private_display display;
  User_home home;
};

// Waits for the box, sees that it tells the message, and answers it.
void expect_box(Talvero_driver& talvero, const std::string& box, const std::string& message,
                const std::vector<std::string>& keys = {"Return"}) {
  talvero.dialogue(box);
  testing::wait_until([&] { return talvero.last_message(box) == message; }, Talvero_driver::default_bound,
                      "\"" + message + "\" i " + box);
  EXPECT_EQ(talvero.last_message(box), message);
  talvero.answer(box, keys);
}

// "Tilføj post (F3)" for each line: the product's shortcut, and how many.
void add_lines(Talvero_driver& talvero, unsigned long dialogue, const std::vector<Typed_line>& lines) {
  for (const Typed_line& line : lines) {
    talvero.keys(dialogue, {"F3"});
    const unsigned long item = talvero.window(title("Tilføj post til faktura"));
    talvero.type(item, line.product.genvej);
    talvero.keys(item, {"Tab", "Tab"});
    talvero.type(item, line.quantity);
    talvero.screenshot(item, "debitor_fakturapost");
    talvero.keys(item, {"alt+g"});
    talvero.wait_until_gone(title("Tilføj post til faktura"));
  }
}

// The desktop's folder chooser, answered as a user types a path into it.
void choose_folder(Talvero_driver& talvero, const std::string& chooser_title, const fs::path& folder) {
  const unsigned long chooser = talvero.window(chooser_title);
  // The location field takes the keys only after a moment: what is typed before that is lost,
  // so the path is typed again over all the field holds. With the folder's own slash, Enter
  // chooses the folder.
  talvero.keys(chooser, {"ctrl+l"});
  talvero.type(chooser, folder.string());
  talvero.keys(chooser, {"ctrl+a"});
  talvero.type(chooser, folder.string() + "/");
  talvero.screenshot(chooser, "debitor_mappevalg");
  talvero.keys(chooser, {"Return"});
  talvero.wait_until_gone(chooser_title);
}

void type_fields(Talvero_driver& talvero, unsigned long window, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    if (!text.empty()) talvero.type(window, text);
    talvero.keys(window, {"Tab"});
  }
}

// "Ny ..." (Alt+N) in the view once a record: its fields typed in the dialogue, one after the
// other, and saved (Alt+G). The first dialogue is kept as a screenshot.
void add_records(Talvero_driver& talvero, unsigned long view, const std::string& dialogue_title,
                 const std::vector<std::vector<std::string>>& records, const std::string& screenshot) {
  for (const std::vector<std::string>& fields : records) {
    talvero.keys(view, {"alt+n"});
    const unsigned long dialogue = talvero.window(dialogue_title);
    type_fields(talvero, dialogue, fields);
    if (&fields == &records.front()) talvero.screenshot(dialogue, screenshot);
    talvero.keys(dialogue, {"alt+g"});
    talvero.wait_until_gone(dialogue_title);
  }
}

TEST_F(Debtor_journey_test, invoices_and_a_credit_note_issued_and_one_recorded_agree_in_list_and_account_sheet) {
  // Invoices are dated today: the book is this year's.
  const Simple_date today = Simple_date::today();
  const std::string year = std::to_string(today.year());
  const testing::Temporary_folder sources;
  const fs::path copies = home.path() / "Fakturaer";
  fs::create_directories(copies);

  Talvero_driver talvero(display, home);
  const unsigned long main = create_book(talvero, book_name, "1/1 " + year, "31/12 " + year);
  ASSERT_NE(main, 0u);
  // Today may be the year's first or last day, which are kept for the accountant.
  talvero.keys(main, {"alt+i", "m"});
  talvero.answer("Talvero - midlertidige indstillinger", {"F12"});

  // The debtor module on, with the receivables account it proposes and the first number.
  talvero.keys(main, {"alt+d", "a"});
  const unsigned long activation = talvero.window(title("Aktivér debitorregnskab"));
  ASSERT_NE(activation, 0u);
  talvero.keys(activation, {"Tab", "Tab"});
  talvero.type(activation, "1");
  talvero.screenshot(activation, "debitor_aktivering");
  talvero.keys(activation, {"alt+g"});
  const unsigned long company = talvero.window("Talvero - Redigér faste fakturadata - " + book_name);
  ASSERT_NE(company, 0u);
  type_fields(talvero, company, company_fields);
  talvero.keys(company, {"Tab"});  // past "Benyt FI-kode"
  talvero.type(company, "14");      // the payment term, in days
  talvero.screenshot(company, "debitor_faste_fakturadata");
  talvero.keys(company, {"alt+g"});
  expect_box(talvero, "Talvero", "Debitormodulet er aktiveret");

  // Two customers, typed field by field in the customers view's dialogue.
  talvero.keys(main, {"alt+d", "k"});
  const unsigned long customers = talvero.window(title("Kunder"));
  ASSERT_NE(customers, 0u);
  const auto customer_fields = [](const Typed_customer& c) {
    return std::vector<std::string>{c.genvej, c.navn, c.email, c.telefon, c.adresse1, c.adresse2, "", "", c.cvr};
  };
  add_records(talvero, customers, title("Ny kunde"), {customer_fields(hansen), customer_fields(cafe)},
              "debitor_ny_kunde");
  talvero.screenshot(customers, "debitor_kunder");

  // Three products; the VAT code comes with the account.
  talvero.keys(main, {"alt+d", "v"});
  const unsigned long products = talvero.window(title("Varer"));
  ASSERT_NE(products, 0u);
  const auto product_fields = [](const Typed_product& p) {
    return std::vector<std::string>{p.genvej, p.tekst, p.enhedspris, p.enhed, p.konto};
  };
  add_records(talvero, products, title("Ny vare"),
              {product_fields(beans), product_fields(grinder), product_fields(course)}, "debitor_ny_vare");
  talvero.screenshot(products, "debitor_varer");

  // The invoice, and a credit note.
  talvero.keys(main, {"alt+d", "n"});
  const unsigned long issue = talvero.window(title("Ny faktura/kreditnota"));
  ASSERT_NE(issue, 0u);
  // To the first customer: its lines typed, the folder for the PDF's copy chosen, the posting
  // told.
  const auto post_to_hansen = [&](const std::vector<Typed_line>& lines, const std::string& screenshot,
                                  const std::string& document, const std::string& told) {
    talvero.type(issue, hansen.genvej);
    talvero.keys(issue, {"Tab"});
    add_lines(talvero, issue, lines);
    talvero.screenshot(issue, screenshot);
    talvero.keys(issue, {"F10"});
    choose_folder(talvero, "Vælg folder, hvortil " + document + " (pdf-format) kopieres", copies);
    expect_box(talvero, "Talvero", told);
  };
  post_to_hansen(invoice_lines, "tur_faktura", "faktura",
                 "Fakturaen er bogført og pdf-fil er kopieret til den valgte folder");
  // The credit note, for part of that invoice, in the same dialogue, ready for the next: the
  // box before the customer field.
  talvero.keys(issue, {"shift+Tab", "space", "Tab"});
  post_to_hansen(credit_note_lines, "debitor_kreditnota", "kreditnota",
                 "Kreditnota er bogført og pdf-fil er kopieret til den valgte folder");
  talvero.keys(issue, {"Escape"});
  talvero.wait_until_gone(title("Ny faktura/kreditnota"));

  // The invoice issued elsewhere, to the second customer, with its PDF dropped on its files.
  const fs::path external_pdf = sources / "faktura fra webshop.pdf";
  testing::write_file(external_pdf, "%PDF-1.4\n% faktura udstedt i webshoppen\n");
  talvero.keys(main, {"alt+d", "b"});
  const unsigned long record = talvero.window(title("Bogfør eksisterende faktura/kreditnota"));
  ASSERT_NE(record, 0u);
  talvero.type(record, cafe.genvej);
  talvero.keys(record, {"Tab"});
  type_fields(talvero, record, {today.to_iso_text(), add_days(today, 30).to_iso_text()});
  add_lines(talvero, record, external_lines);
  talvero.keys(record, {"F4"});
  const std::string files_title = title("Bilagsfiler hørende til fakturaen");
  const unsigned long files = talvero.window(files_title);
  talvero.drop_files(files, 200, 60, {external_pdf});
  talvero.screenshot(files, "debitor_fakturabilag");
  talvero.keys(files, {"Escape"});
  talvero.wait_until_gone(files_title);
  talvero.screenshot(record, "debitor_ekstern_faktura");
  talvero.keys(record, {"F10"});
  expect_box(talvero, "Talvero", "Fakturaen er bogført");
  talvero.keys(record, {"Escape"});
  talvero.wait_until_gone(title("Bogfør eksisterende faktura/kreditnota"));

  // The invoice list with the open balances, and the first customer's account sheet.
  talvero.keys(main, {"alt+7"});
  const unsigned long invoice_list = talvero.window(title("Fakturaer/Kreditnotaer"));
  ASSERT_NE(invoice_list, 0u);
  talvero.screenshot(invoice_list, "debitor_fakturaliste");
  const std::vector<Cells> listed = copied_rows(talvero.copied(invoice_list, {"ctrl+k"}));
  talvero.keys(invoice_list, {"alt+d", "u"});
  const unsigned long account_sheet = talvero.window(title("Kundekonto"));
  ASSERT_NE(account_sheet, 0u);
  // The sheet opens on a customer of its own choosing: the field below the table names the
  // one wanted.
  talvero.click(account_sheet, 270, 619);
  talvero.keys(account_sheet, {"ctrl+a"});
  talvero.type(account_sheet, hansen.genvej);
  talvero.keys(account_sheet, {"Return"});
  talvero.screenshot(account_sheet, "debitor_kundekonto");
  const std::vector<Cells> sheet = copied_rows(talvero.copied(account_sheet, {"ctrl+k"}));
  EXPECT_EQ(talvero.close_and_wait(account_sheet), 0) << talvero.errors();

  // The book as the program left it.
  Talvero_user_files user_files(home.data_folder());
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  Book book(&user_files, &backup_settings, &temporary_settings, book_name);
  ASSERT_TRUE(book.debtor_accounting_is_used());
  const Company_information& information = book.company_information();
  const std::vector<std::string> company_keys = {"firmanavn",  "cvr",           "firmaadr",     "firmatelefon",
                                                 "firmaemail", "firmaweb",      "firmabanknavn", "firmabankreg",
                                                 "firmabankkonto", "fik-kreditor"};
  for (std::size_t i = 0; i < company_keys.size(); ++i) EXPECT_EQ(information.get(company_keys[i]), company_fields[i]);
  EXPECT_EQ(information.payment_term(), 14);

  for (const Typed_customer& typed : {hansen, cafe}) {
    SCOPED_TRACE(typed.genvej);
    const Customer stored = book.customers().get_by_name_or_shortcut(typed.genvej);
    EXPECT_EQ((std::vector<std::string>{stored.genvej, stored.navn, stored.email, stored.telefon, stored.adresse1,
                                        stored.adresse2, stored.adresse3, stored.cvr}),
              (std::vector<std::string>{typed.genvej, typed.navn, typed.email, typed.telefon, typed.adresse1,
                                        typed.adresse2, "", typed.cvr}));
  }
  ASSERT_EQ(book.products().size(), 3u);
  for (const Typed_product& typed : {beans, grinder, course}) {
    SCOPED_TRACE(typed.genvej);
    const auto stored = std::find_if(book.products().begin(), book.products().end(),
                                     [&](const Product& product) { return product.genvej == typed.genvej; });
    ASSERT_NE(stored, book.products().end());
    EXPECT_EQ(stored->tekst, typed.tekst);
    EXPECT_EQ(stored->enhedspris, typed.price);
    EXPECT_EQ(stored->enhed, typed.enhed);
    EXPECT_EQ(stored->konto.to_text(), typed.konto);
    EXPECT_EQ(stored->momskode, typed.vat_code);
  }

  // The journal: each invoice's receivable on its number, the sales without VAT, the VAT.
  const Totals invoice = totals_of(invoice_lines);
  const Totals credit_note = totals_of(credit_note_lines);
  const Totals external = totals_of(external_lines);
  const auto balance = [&](const Account_or_invoice_number& number) { return book.get_balance(number); };
  const auto account = [](int number) { return Account_or_invoice_number(Account_number(number)); };
  const auto invoice_number = [](int number) { return Account_or_invoice_number(Invoice_number(number)); };
  EXPECT_EQ(invoice.total, Money(7500));  // 10 x 180 + 2 x 1.200 with 25 % VAT, and 3 x 750 without
  EXPECT_EQ(balance(invoice_number(1)), invoice.total);
  EXPECT_EQ(balance(invoice_number(2)), -credit_note.total);
  EXPECT_EQ(balance(invoice_number(3)), external.total);
  EXPECT_EQ(balance(account(1100)), -(invoice.subject_to_vat - credit_note.subject_to_vat + external.subject_to_vat));
  EXPECT_EQ(balance(account(1160)), -(invoice.vat_free - credit_note.vat_free + external.vat_free));
  EXPECT_EQ(balance(account(5810)), -(invoice.vat - credit_note.vat + external.vat));

  // The invoice list and the first customer's account sheet, as the program showed them,
  // agree: the list in the order the user chose, the sheet by date.
  struct Listed {
    const char* number;
    std::string customer;
    Money total;
  };
  const Listed invoices[] = {{"F1", hansen.navn, invoice.total},
                             {"F2", hansen.navn, -credit_note.total},
                             {"F3", cafe.navn, external.total}};
  ASSERT_EQ(listed.size(), std::size(invoices));
  const auto listed_row = [&](const std::string& number) {
    const auto found = std::find_if(listed.begin(), listed.end(),
                                    [&](const Cells& row) { return cell(row, "nummer") == number; });
    return found != listed.end() ? *found : Cells();
  };
  for (const Listed& expected : invoices) {
    SCOPED_TRACE(expected.number);
    const Cells row = listed_row(expected.number);
    EXPECT_EQ(cell(row, "kunde"), expected.customer);
    EXPECT_EQ(cell(row, "dato"), today.to_iso_text());
    EXPECT_EQ(cell(row, "total"), expected.total.to_signed_text());
    EXPECT_EQ(cell(row, "saldo"), expected.total.to_signed_text());
  }
  EXPECT_EQ(cell(listed_row("F1"), "forfaldsdato"), add_days(today, 14).to_iso_text());
  EXPECT_EQ(cell(listed_row("F3"), "forfaldsdato"), add_days(today, 30).to_iso_text());
  Money hansen_open{0};
  for (const Cells& row : listed)
    if (cell(row, "kunde") == hansen.navn) hansen_open += Money(cell(row, "saldo"));

  struct Posted {
    const char* number;
    Money amount;
    Money balance;
  };
  const Posted postings[] = {{"F1", invoice.total, invoice.total},
                             {"F2", -credit_note.total, invoice.total - credit_note.total}};
  ASSERT_EQ(sheet.size(), std::size(postings));
  for (std::size_t row = 0; row < sheet.size(); ++row) {
    SCOPED_TRACE(postings[row].number);
    EXPECT_EQ(cell(sheet[row], "bilagsnr"), postings[row].number);
    EXPECT_EQ(cell(sheet[row], "beløb"), postings[row].amount.to_signed_text());
    EXPECT_EQ(cell(sheet[row], "saldo"), postings[row].balance.to_signed_text());
  }
  EXPECT_EQ(cell(sheet.back(), "saldo"), hansen_open.to_signed_text());
  EXPECT_EQ(hansen_open, Money(6600));

  // The PDFs: each issued one kept as its voucher file and copied to the user's folder; the
  // external one kept as it was dropped.
  const auto voucher_file = [&](int number) {
    for (const Voucher_record& record : book.vouchers().voucher_list())
      if (record.transaction_number == Transaction_or_invoice_number(Invoice_number(number)))
        return book.vouchers().voucher_folder() / record.filename;
    ADD_FAILURE() << "ingen bilagsfil til F" << number;
    return fs::path();
  };
  std::vector<fs::path> copied;
  for (const fs::directory_entry& entry : fs::directory_iterator(copies)) copied.push_back(entry.path());
  ASSERT_EQ(copied.size(), 2u);
  struct Document {
    int number;
    std::vector<std::string> texts;
  };
  const Document documents[] = {
      {1,
       {"FAKTURA", hansen.navn, hansen.adresse1, "Kaffebønner, 1 kg, 10 pose à kr 180,00", "Kaffekværn, 2 stk à kr 1.200,00",
        "Baristakursus, 3 time à kr 750,00", "4.200,00", "1.050,00", "7.500,00", "Kaffekompagniet ApS", "12345678",
        "Havnegade 4, 8000 Aarhus C", "0001234567"}},
      {2, {"KREDITNOTA", hansen.navn, "Kaffebønner, 1 kg, 4 pose à kr 180,00", "720,00", "180,00", "900,00",
           "Kaffekompagniet ApS"}},
  };
  for (const Document& document : documents) {
    SCOPED_TRACE(document.number);
    const fs::path kept = voucher_file(document.number);
    testing::expect_valid_pdf(kept);
    const std::string text = testing::pdf_text(kept);
    for (const std::string& expected : document.texts) EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(std::count_if(copied.begin(), copied.end(),
                            [&](const fs::path& copy) { return testing::read_file(copy) == testing::read_file(kept); }),
              1);
  }
  EXPECT_EQ(testing::read_file(voucher_file(3)), testing::read_file(external_pdf));
}

}  // namespace
}  // namespace valnor
