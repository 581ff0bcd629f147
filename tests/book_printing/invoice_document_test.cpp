/*
 * Tests the invoice document: the body's text groups with their columns and totals, pagination
 * that keeps each group on one page, the file name within 255 bytes, the PDF itself, failures that
 * leave nothing behind, and issuing through Invoice_issue. Document pairs an Invoice_book with the
 * template folder and company information and turns a draft into groups of UTF-8 lines, so
 * expectations are plain strings. Issue_with_document wires commit to a copies folder and to
 * generate_invoice, so one call runs the whole posting path.
 */
#include "book_printing/invoice_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/utf_convert.h"
#include "support/expect_error.h"
#include "support/pdf_checks.h"
#include "talvero_engine/invoicing/invoice_issue.h"
#include "talvero_engine/invoicing/invoice_test_support.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Answers;
using testing::expect_error;
using testing::hansen;
using testing::hansen_draft;
using testing::Invoice_book;
using testing::item;
using testing::nord_company;
using testing::pdf_text;

// The failure test points generate_invoice at an empty folder instead, so that opening a template
// fails.
fs::path templates_folder() { return testing::resources_folder() / "fakturaskabelon"; }

// Converts each UTF-16 body line to UTF-8 so that expected lines can be compared as std::string.
std::vector<std::string> utf8_lines(const Line_list& lines) {
  std::vector<std::string> texts;
  for (const std::u16string& line : lines) texts.push_back(utf16_to_utf8(line));
  return texts;
}

// Pads with spaces until the line is column characters long, counted in UTF-16 units rather than
// bytes, so "ø" or "à" counts as one; a line that is already that long is returned unchanged.
std::string padded_to(std::string line, std::size_t column) {
  const std::size_t length = utf8_to_utf16(line).size();
  if (length < column) line += std::string(column - length, ' ');
  return line;
}

// A product line of the body: the text, then the amount ending at column 68 and the VAT code
// at 72.
std::string product_line(const std::string& text, const std::string& amount, const std::string& code) {
  // Example: "200,00 kr" has 9 characters, so the text is padded to 59 and the amount ends at 68;
  // an empty code then pads the line to 72.
  const std::string with_amount = padded_to(text, 68 - amount.size()) + amount;
  return padded_to(with_amount, 72 - code.size()) + code;
}

// A line of the totals: the caption ending at column 48, the amount at 68.
std::string total_line(const std::string& caption, const std::string& amount) {
  // The caption is right-aligned by leading spaces: "Total:" has 6 characters, so 42 spaces come
  // before it and it ends at column 48.
  return padded_to(std::string(48 - utf8_to_utf16(caption).size(), ' ') + caption, 68 - amount.size()) + amount;
}

struct Document : Invoice_book {
  Invoice_templates templates{templates_folder()};
  Company_information company = nord_company();

  // Builds the print data from company and the draft on each call, so a change a test makes to
  // company is seen.
  std::vector<std::vector<std::string>> groups(const Invoice_draft& draft, bool preview = false) {
    std::vector<std::vector<std::string>> texts;
    for (const Line_list& group : invoice_body_groups(draft, templates, Invoice_print_data(company, draft, preview)))
      texts.push_back(utf8_lines(group));
    return texts;
  }
};

TEST(invoice_document_test, the_body_lists_lines_totals_and_the_payment) {
  Document document;
  Invoice_draft draft = hansen_draft(document.book);
  // A half hour of consulting joins the draft's lines, and recalculate updates the totals before
  // the body is built.
  draft.items.push_back(item(document.book, testing::consulting(), 0.5));
  draft.recalculate(document.book);
  const auto groups = document.groups(draft);
  ASSERT_EQ(groups.size(), 5u);
  EXPECT_EQ(groups[0], (std::vector<std::string>{
                           product_line("Konsulenttimer, 2 timer à kr 850,00", "1.700,00 kr", "S25"), ""}));
  EXPECT_EQ(groups[1], (std::vector<std::string>{product_line("Administrationsgebyr", "200,00 kr", ""), ""}));
  // The totals add up: 1.700,00 for two hours plus 425,00 for the half hour is 2.125,00 taxable,
  // and 25% of that is 531,25. With the 200,00 fee free of VAT the total is 2.856,25.
  EXPECT_EQ(groups[3], (std::vector<std::string>{
                           std::string(68, '_'),
                           total_line("Momspligtigt beløb:", "2.125,00 kr"),
                           total_line("Moms, 25% (S25):", "531,25 kr"),
                           total_line("Momsfrit beløb:", "200,00 kr"),
                           total_line("Total:", "2.856,25 kr"),
                           std::string(42, ' ') + std::string(26, '='),
                           "",
                       }));
  EXPECT_EQ(groups[4], (std::vector<std::string>{
                           "Beløbet 2.856,25 kr. bedes betalt senest 19. marts 2024.",
                           "Betal ved bankoverførsel til reg.nr. 1234, kontonr. 0001234567.",
                           "Angiv venligst fakturanummer 1 ved betalingen.",
                       }));
  // The five groups fit on one page.
  EXPECT_EQ(paginate_invoice_body(invoice_body_groups(draft, document.templates,
                                                      Invoice_print_data(document.company, draft, false)))
                .size(),
            1u);
}

TEST(invoice_document_test, a_long_line_folds_with_its_amount_on_the_last_piece) {
  Document document;
  Invoice_draft draft = hansen_draft(document.book);
  // A text longer than the line folds at spaces, and only its last piece carries the amount in the
  // amount columns.
  draft.items[1].text =
      "Konsulentbistand vedrørende omlægning af lagerstyring, herunder kortlægning af processer og oplæring";
  draft.reference = "Ordre 4";
  const auto groups = document.groups(draft);
  // The reference takes a group of its own first, so the draft's lines move to groups 1 and 2.
  EXPECT_EQ(groups[0], (std::vector<std::string>{"Deres reference: Ordre 4", "", ""}));
  EXPECT_EQ(groups[2], (std::vector<std::string>{"Konsulentbistand vedrørende omlægning af",
                                                 "lagerstyring, herunder kortlægning af processer",
                                                 product_line("og oplæring", "200,00 kr", ""), ""}));
}

TEST(invoice_document_test, a_credit_note_has_no_payment_and_a_greeting_has_its_pieces) {
  Document document;
  Invoice_draft draft = hansen_draft(document.book);
  // One fee line on a credit note: there is no payment group, leaving the fee, the totals and the
  // greeting.
  draft.items = {item(document.book, testing::fee())};
  draft.is_credit_note = true;
  draft.recalculate(document.book);
  // The stored greeting holds a backslash followed by n, which the body splits into separate
  // lines.
  document.company.set("hilsen", "Med venlig hilsen\\nNord Rådgivning");
  const auto groups = document.groups(draft);
  ASSERT_EQ(groups.size(), 3u);
  // VAT-free: the part subject to VAT is shown, at zero.
  EXPECT_EQ(groups[1][1], total_line("Momspligtigt beløb:", "0,00 kr"));
  EXPECT_EQ(groups[1][2], total_line("Momsfrit beløb:", "200,00 kr"));
  EXPECT_EQ(groups[2], (std::vector<std::string>{"Med venlig hilsen", "Nord Rådgivning", ""}));
}

TEST(invoice_document_test, groups_never_break_across_pages) {
  // group(n) is a body group of n one-character lines; only the counts matter to pagination.
  const auto group = [](std::size_t lines) { return Line_list(lines, u"x"); };
  struct Case {
    const char* name;
    std::vector<std::size_t> groups;
    std::vector<std::size_t> pages;
  };
  // Page one takes 36 lines and each later page 46. A group that does not fit moves whole to the
  // next page, even when that leaves page one empty.
  const Case cases[] = {
      {"page one full", {30, 6}, {36}},
      {"one line too many", {30, 7}, {30, 7}},
      {"too long for page one: page one stays empty", {40}, {0, 40}},
      {"a later page takes 46", {36, 46, 1}, {36, 46, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Line_list> groups;
    for (const std::size_t size : c.groups) groups.push_back(group(size));
    std::vector<std::size_t> pages;
    for (const Line_list& page : paginate_invoice_body(groups)) pages.push_back(page.size());
    EXPECT_EQ(pages, c.pages);
  }
  // A group of 47 lines fits on no page, so pagination throws.
  testing::expect_runtime_error([&] { paginate_invoice_body({group(47)}); },
                                "Problem med fakturaskabelon: ikke plads nok til fakturaindhold");
}

TEST(invoice_document_test, the_file_name_is_safe_and_fits_the_file_system) {
  struct Case {
    const char* name;
    bool set;  // false: no "firmanavn" at all
    std::string company;
    bool preview;
    std::string file_name;
  };
  // The limit is 255 bytes. "Faktura 123 fra " takes 16 and " - KLADDE.pdf" 13, which leaves 226
  // for the name; with only ".pdf" 235 are left, so the two-byte letter after 240 letters is cut.
  const Case cases[] = {
      {"plain", true, "Nord", false, "Faktura 123 fra Nord.pdf"},
      {"preview", true, "Nord", true, "Faktura 123 fra Nord - KLADDE.pdf"},
      {"unsafe characters dropped", true, "Nord/Syd: \"A*S\"", false, "Faktura 123 fra NordSyd AS.pdf"},
      {"empty name", true, "", false, "Faktura 123 fra .pdf"},
      {"no name at all", false, "", false, "Faktura 123 fra firmanavn.pdf"},
      {"too long for the file system", true, std::string(250, 'x'), true,
       "Faktura 123 fra " + std::string(255 - 29, 'x') + " - KLADDE.pdf"},
      {"too long, cut at the end of the company's name", true, std::string(240, 'a') + "ø", false,
       "Faktura 123 fra " + std::string(255 - 20, 'a') + ".pdf"},
  };
  Invoice_book fixture;
  Invoice_draft draft = hansen_draft(fixture.book, Invoice_number(123));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company_information company;
    // Without set, the company has no "firmanavn" and the file name shows that key itself.
    if (c.set) company.set("firmanavn", c.company);
    const std::string name = invoice_file_name(Invoice_print_data(company, draft, c.preview));
    EXPECT_EQ(name, c.file_name);
    EXPECT_LE(name.size(), 255u);
  }
  // The cut keeps whole characters: 235 bytes leave no room for the "ø" after 234 letters.
  Company_information two_bytes;
  two_bytes.set("firmanavn", std::string(234, 'a') + "øø");
  EXPECT_EQ(invoice_file_name(Invoice_print_data(two_bytes, draft, false)),
            "Faktura 123 fra " + std::string(234, 'a') + ".pdf");
}

// An invoice long enough for three pages, written as preview and as the final document.
TEST(invoice_document_test, the_pdf_is_valid_paged_and_marked_only_as_preview) {
  Invoice_book fixture;
  Invoice_draft draft = hansen_draft(fixture.book);
  // Forty more consulting lines of 1 to 40 hours make the body long enough for three pages.
  for (int i = 0; i < 40; ++i) draft.items.push_back(item(fixture.book, testing::consulting(), i + 1));
  draft.recalculate(fixture.book);
  Answers answers;
  const fs::path preview = generate_invoice(fixture.book, templates_folder(), draft, true, answers.answer());
  // The same draft is written twice; the preview and the final document end up in different
  // folders.
  const fs::path final = generate_invoice(fixture.book, templates_folder(), draft, false, answers.answer());
  EXPECT_EQ(preview.filename(), "Faktura 1 fra Nord Rådgivning - KLADDE.pdf");
  EXPECT_EQ(final.filename(), "Faktura 1 fra Nord Rådgivning.pdf");
  EXPECT_NE(preview.parent_path(), final.parent_path());

  for (const fs::path& pdf : {preview, final}) {
    SCOPED_TRACE(pdf.filename().string());
    testing::expect_valid_pdf(pdf);
    EXPECT_EQ(testing::pdf_info(pdf, "Pages"), "3");
    const std::string text = pdf_text(pdf);
    const auto count = [&](const std::string& what) {
      int found = 0;
      for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
      return found;
    };
    // The preview marker is on each of the three pages and absent from the final document, as is
    // the footer counted below.
    EXPECT_EQ(count("KLADDE"), pdf == preview ? 3 : 0);
    EXPECT_EQ(count("FAKTURA"), 1);
    EXPECT_EQ(count("Nord Rådgivning - Faktura nr. 1 - side 2 af 3"), 1);
    EXPECT_EQ(count("Hansen ApS"), 1);
    EXPECT_EQ(count("Att.:"), 0);
    EXPECT_EQ(count("Konsulenttimer, 40 timer à kr 850,00"), 1);
    EXPECT_EQ(count("Momspligtigt beløb:"), 1);
    EXPECT_EQ(count("Angiv venligst fakturanummer 1 ved betalingen."), 1);
    EXPECT_EQ(count("Nord Rådgivning, Strandvejen 1, 2900 Hellerup, CVR-nr. 12345678"), 3);
  }
}

TEST(invoice_document_test, a_failure_is_reported_and_leaves_no_document) {
  Invoice_book fixture;
  Answers answers;
  Invoice_draft draft = hansen_draft(fixture.book);
  // An empty Customer makes generation fail.
  draft.customer = Customer();
  expect_error<Invoice_document_error>(
      [&] { generate_invoice(fixture.book, templates_folder(), draft, false, answers.answer()); }, "Kunde ikke valgt");
  const testing::Temporary_folder no_templates;
  expect_error<Invoice_document_error>(
      [&] {
        // The empty folder has no header template, so opening it fails with its full path in the
        // message.
        generate_invoice(fixture.book, no_templates.path(), hansen_draft(fixture.book), false, answers.answer());
      },
      "Filen '" + (no_templates / "toptekst.txt").string() + "' kunne ikke åbnes");
  // Neither failure leaves a file in the fixture's temporary folder.
  EXPECT_TRUE(fixture.temporary.is_empty());
}

// "Bogfør (F10)" of an invoice F41 to Hansen on 11 March 2024, with the real document, copied
// to a folder of its own.
struct Issue_with_document {
  Invoice_book fixture;
  testing::Temporary_folder copies;
  Answers answers;
  // The issue date comes from the clock function passed in, so the due date printed in the
  // document is fixed.
  Invoice_issue issue{fixture.book, [] { return Simple_date(2024, 3, 11); }};

  explicit Issue_with_document(const testing::Book_content& content) : fixture(content) {}

  // Sets the customer and items and updates the draft, then commits with a folder chooser that
  // returns the copies folder and a generator that calls generate_invoice; answers records any
  // question asked.
  Invoice_issue_report commit(std::vector<Invoice_item> items) {
    issue.draft().customer = hansen();
    issue.draft().items = std::move(items);
    issue.update_invoice();
    return issue.commit({answers.answer(), [this](const std::string&, const fs::path&) { return copies.path(); },
                         [this](const Invoice_draft& draft) {
                           return generate_invoice(fixture.book, templates_folder(), draft, false, answers.answer());
                         }});
  }
};

// The whole road of "Bogfør (F10)" with the real document: check, folder, PDF, posting,
// voucher file, copy, and the next number.
TEST(invoice_document_test, an_issued_invoice_is_posted_with_its_pdf_and_copied_to_the_folder) {
  // The book's next invoice number is 41, so the invoice is issued as 41 and the number then moves
  // to 42.
  Issue_with_document posting(testing::invoice_book_content(Invoice_number(41)));
  const Book& book = posting.fixture.book;

  const Invoice_issue_report report =
      posting.commit({item(book, testing::consulting(), 2), item(book, testing::fee())});

  EXPECT_EQ(report.copy_error, "");
  // An empty copy_error means the copy reached the chosen folder under the document's file name.
  const fs::path copy = posting.copies / "Faktura 41 fra Nord Rådgivning.pdf";
  testing::expect_valid_pdf(copy);
  EXPECT_NE(pdf_text(copy).find("Beløbet 2.325,00 kr. bedes betalt senest 19. marts 2024."), std::string::npos);
  EXPECT_TRUE(book.invoices().contains(Invoice_number(41)));
  EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(42));
  EXPECT_EQ(posting.issue.draft().invoice_number, Invoice_number(42));
  const Transaction_or_invoice_number number(Invoice_number(41));
  ASSERT_EQ(book.vouchers().find(number), 1);
  bool commented = false;
  // The journal must hold an entry for the invoice's number whose text names the customer and its
  // internal id.
  for (const Journal_entry& entry : book.journal().entries())
    commented |=
        entry.transaction == number && entry.text == "udstedt til Hansen ApS, (" + hansen().internal_uuid + ")";
  EXPECT_TRUE(commented);
  // The book's voucher file is the document itself.
  for (const Voucher_record& record : book.vouchers().voucher_list()) {
    if (record.transaction_number == number) {
      EXPECT_EQ(testing::read_file(book.vouchers().voucher_folder() / record.filename), testing::read_file(copy));
    }
  }
  // Numbers in sequence ask nothing.
  EXPECT_TRUE(posting.answers.asked.empty());
}

// The company's name may fill its field. The document's file name carries it cut to what the
// file system takes, written beside its target under a name that fits as well, and the invoice
// is posted and copied all the same.
TEST(invoice_document_test, a_company_name_that_fills_its_field_still_issues_the_invoice) {
  const auto letters = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "æ";
    return text;
  };
  testing::Book_content content = testing::invoice_book_content(Invoice_number(41));
  // 256 two-byte letters make 512 bytes, far beyond the 255 bytes a file name can take.
  content.company_information.set("firmanavn", letters(256));
  Issue_with_document posting(content);

  const Invoice_issue_report report = posting.commit({item(posting.fixture.book, testing::consulting(), 2)});

  EXPECT_EQ(report.copy_error, "");
  EXPECT_EQ(report.information, "Fakturaen er bogført og pdf-fil er kopieret til den valgte folder");
  // 255 bytes: "Faktura 41 fra ", 118 whole letters of two bytes, ".pdf".
  const fs::path copy = posting.copies / ("Faktura 41 fra " + letters(118) + ".pdf");
  testing::expect_valid_pdf(copy);
  // The copies folder holds only the copy, so no file written beside it under another name is left
  // behind.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(posting.copies.path()), fs::directory_iterator()),
            std::vector<fs::path>{copy});
  EXPECT_TRUE(posting.fixture.book.invoices().contains(Invoice_number(41)));
}

}  // namespace
}  // namespace valnor
