/*
 * Tests Invoice_issue, which keeps the draft of a new invoice and commits it: checks, a copy
 * folder, the document, the posting with attached voucher files, and a fresh draft for the next
 * invoice. Issue_dialogue plays the dialogue over an Invoice_book fixture, with today fixed at
 * 2024-03-11. Its seams() hands commit a confirm callback from Answers, a folder chooser that
 * records its title and start folder, and a document writer that checks the header, counts its
 * calls and writes PDF bytes. Each test changes one seam or the book to show what commit posts,
 * keeps or refuses, and in which order.
 */
#include "talvero_engine/invoicing/invoice_issue.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/temp_directory.h"
#include "support/abandoned_temporaries.h"
#include "support/expect_error.h"
#include "talvero_engine/invoicing/invoice_test_support.h"
#include "talvero_engine/voucher_fixtures.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Answers;
using testing::expect_runtime_error;
using testing::hansen;
using testing::hansen_draft;
using testing::Invoice_book;
using testing::item;
using testing::read_file;
using testing::Temporary_folder;
using testing::write_file;

const Simple_date issue_day(2024, 3, 11);

// The new-invoice dialogue over a book of 2024 on the 11th of March: it answers every
// question as told, picks the copy folder, and has a stand-in write the document after
// checking the header, as the real writer does.
struct Issue_dialogue : Invoice_book {
  Answers answers;
  Temporary_folder copies;
  Temporary_folder sources;
  std::vector<std::string> folder_titles;
  std::vector<fs::path> folder_starts;
  // When false, the chooser returns an empty path, as if the user cancelled.
  bool choose = true;
  // Counts calls of the document writer, so tests can show no document was made.
  int documents = 0;
  // Declared after the base fixture's book, which it is built from; the clock always returns
  // issue_day, so new drafts are dated 2024-03-11.
  Invoice_issue issue{book, [] { return issue_day; }};

  Invoice_issue_seams seams() {
    return Invoice_issue_seams{
        answers.answer(),
        [this](const std::string& title, const fs::path& start) {
          folder_titles.push_back(title);
          folder_starts.push_back(start);
          return choose ? copies.path() : fs::path();
        },
        [this](const Invoice_draft& draft, const Confirm& confirm) {
          check_header(book, draft, confirm);
          ++documents;
          // The file goes to a folder from make_subdir, named by the invoice number, so invoice 1
          // gives "Faktura 1 fra Nord.pdf", the name the copy tests look for in the copy folder.
          const fs::path path =
              make_subdir() / ("Faktura " + std::to_string(draft.invoice_number.value()) + " fra Nord.pdf");
          write_file(path, testing::pdf_bytes);
          return path;
        }};
  }

  // Hansen's invoice of two hours and the fee, as the user writes it.
  void write_hansen_invoice() {
    Invoice_draft& draft = issue.draft();
    draft.customer = hansen();
    draft.attention = "Jens";
    draft.reference = "Ordre 4";
    draft.items = {item(book, testing::consulting(), 2), item(book, testing::fee())};
    // Recalculates after the edit; the commit tests expect these two lines to total 2.325,00.
    issue.update_invoice();
  }

  fs::path attach(const std::string& name) {
    write_file(sources / name, testing::pdf_bytes);
    // The file is listed under the draft's current invoice number; the returned folder is where
    // the list stores its files.
    issue.voucher_files().add(Transaction_or_invoice_number(issue.draft().invoice_number), sources / name);
    return issue.voucher_files().voucher_folder();
  }

  std::vector<std::string> comments() const {
    std::vector<std::string> texts;
    // Collects comment entries on invoices as "F1 text", such as the one the commit writes naming
    // the customer.
    for (const Journal_entry& entry : book.journal().entries())
      if (entry.is_comment() && entry.transaction.is_invoice())
        texts.push_back(entry.transaction.to_text() + " " + entry.text);
    return texts;
  }
};

TEST(invoice_issue_test, starts_with_the_next_number_today_and_the_payment_term) {
  Issue_dialogue dialogue;
  const Invoice_draft& draft = dialogue.issue.draft();
  // An empty book hands out number 1 first.
  EXPECT_EQ(draft.invoice_number, Invoice_number(1));
  EXPECT_EQ(draft.invoice_date, issue_day);
  EXPECT_EQ(draft.due_date, Simple_date(2024, 3, 19));  // "respit" 8
  EXPECT_FALSE(draft.customer.is_valid());
}

TEST(invoice_issue_test, posts_the_invoice_with_its_document_and_files_and_clears_for_the_next) {
  Issue_dialogue dialogue;
  dialogue.write_hansen_invoice();
  dialogue.attach("aftale.pdf");

  const Invoice_issue_report report = dialogue.issue.commit(dialogue.seams());

  const Book& book = dialogue.book;
  EXPECT_EQ(report.copy_error, "");
  EXPECT_EQ(report.information, "Fakturaen er bogført og pdf-fil er kopieret til den valgte folder");
  EXPECT_EQ(dialogue.folder_titles, std::vector<std::string>{"Vælg folder, hvortil faktura (pdf-format) kopieres"});
  // The stored invoice holds the customer's uuid, number, dates and the total with VAT.
  EXPECT_EQ(book.invoices().get_by_number(Invoice_number(1)),
            (Invoice{hansen().internal_uuid, Invoice_number(1), issue_day, Simple_date(2024, 3, 19), Money(2325)}));
  EXPECT_EQ(dialogue.comments().front(), "F1 udstedt til Hansen ApS, (" + hansen().internal_uuid + ")");
  EXPECT_EQ(book.get_balance(Account_or_invoice_number(Invoice_number(1))), Money(2325));
  // Two voucher files: the attached agreement and the invoice document.
  EXPECT_EQ(book.vouchers().find(Transaction_or_invoice_number(Invoice_number(1))), 2);
  EXPECT_EQ(read_file(dialogue.copies / "Faktura 1 fra Nord.pdf"), testing::pdf_bytes);
  // The chosen copy folder is remembered under "kopi_faktura" as an absolute path.
  EXPECT_EQ(book.cget_user_files()->get_remembered_folder("kopi_faktura"), fs::absolute(dialogue.copies.path()));

  // Ready for the next customer: no texts of the last one stay behind.
  const Invoice_draft& next = dialogue.issue.draft();
  // The number moves on to 2 while the date stays today.
  EXPECT_EQ(next.invoice_number, Invoice_number(2));
  EXPECT_FALSE(next.customer.is_valid());
  EXPECT_EQ(next.attention, "");
  EXPECT_EQ(next.reference, "");
  EXPECT_TRUE(next.items.empty());
  EXPECT_EQ(next.invoice_date, issue_day);
  EXPECT_TRUE(dialogue.issue.voucher_files().voucher_list().empty());

  // The copy folder is offered again.
  dialogue.write_hansen_invoice();
  // A new date keeps this invoice from matching the first as a possible double posting.
  dialogue.issue.draft().invoice_date = Simple_date(2024, 3, 12);
  dialogue.issue.commit(dialogue.seams());
  // The remembered folder is where the chooser starts the second time.
  EXPECT_EQ(dialogue.folder_starts.back(), fs::absolute(dialogue.copies.path()));
  EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(3));
}

// A refused posting leaves the attached files where they were, and the next attempt posts
// them.
TEST(invoice_issue_test, a_refused_double_posting_keeps_the_files_for_the_retry) {
  Issue_dialogue dialogue;
  dialogue.post(hansen_draft(dialogue.book, Invoice_number(1)));
  // Starts a fresh draft after the direct posting, so the dialogue's draft picks up number 2.
  dialogue.issue.clean();
  dialogue.write_hansen_invoice();
  const fs::path attached = dialogue.attach("aftale.pdf");

  // Declining the duplicate question aborts the commit.
  dialogue.answers.confirm = false;
  expect_runtime_error([&] { dialogue.issue.commit(dialogue.seams()); }, "Afbrudt - mulig dobbeltpostering");
  // Nothing is posted: the book holds only F1 and number 2 is still free.
  EXPECT_EQ(dialogue.book.invoices().size(), 1u);
  EXPECT_EQ(dialogue.book.get_next_invoice_number(), Invoice_number(2));
  ASSERT_EQ(dialogue.issue.voucher_files().voucher_list().size(), 1u);
  EXPECT_TRUE(fs::exists(attached / dialogue.issue.voucher_files().voucher_list().begin()->stored_filename));
  EXPECT_EQ(dialogue.issue.draft().items.size(), 2u);
  EXPECT_EQ(dialogue.issue.draft().customer.navn, "Hansen ApS");

  dialogue.answers.confirm = true;
  // With the question confirmed, the same draft and files now post as F2.
  const Invoice_issue_report report = dialogue.issue.commit(dialogue.seams());
  EXPECT_EQ(report.copy_error, "");
  EXPECT_TRUE(dialogue.book.invoices().contains(Invoice_number(2)));
  // Both the kept attachment and the document are stored with F2.
  EXPECT_EQ(dialogue.book.vouchers().find(Transaction_or_invoice_number(Invoice_number(2))), 2);
  EXPECT_EQ(dialogue.book.get_next_invoice_number(), Invoice_number(3));
}

// A calculation that fails on committing stops the commit: nothing is printed or posted from
// an older calculation, and the lines stay for the user to mend.
TEST(invoice_issue_test, a_calculation_error_stops_the_commit_and_resets_the_calculation) {
  Issue_dialogue dialogue;
  dialogue.write_hansen_invoice();
  ASSERT_EQ(dialogue.issue.draft().invoice_calculation.invoice_total, Money(2325));
  // The product was given a VAT code with a deduction factor after the line was written.
  Invoice_item& hours = dialogue.issue.draft().items[0];
  hours.product.momskode = "KHALV";

  // The commit recalculates first and fails there, before a folder is chosen or a document
  // written.
  expect_runtime_error([&] { dialogue.issue.commit(dialogue.seams()); },
                       "Ved fakturering kan momskode 'KHALV' ikke benyttes,\nda denne har en fradragsfaktor, der "
                       "ikke er 1.\nMomskoden kan derfor kun benyttes ved indkøb.");
  const Invoice_draft& draft = dialogue.issue.draft();
  // The failed recalculation leaves an empty calculation behind rather than the earlier 2.325,00.
  EXPECT_TRUE(draft.invoice_calculation.daybook_entries.empty());
  EXPECT_EQ(draft.invoice_calculation.invoice_total, Money(0));
  EXPECT_EQ(draft.items.size(), 2u);
  EXPECT_TRUE(dialogue.folder_titles.empty());
  EXPECT_EQ(dialogue.documents, 0);
  EXPECT_TRUE(dialogue.book.invoices().empty());
}

TEST(invoice_issue_test, a_copy_that_would_replace_a_file_fails_after_the_posting) {
  Issue_dialogue dialogue;
  // A file of the same name already sits in the copy folder.
  write_file(dialogue.copies / "Faktura 1 fra Nord.pdf", "tidligere");
  dialogue.write_hansen_invoice();
  const Invoice_issue_report report = dialogue.issue.commit(dialogue.seams());
  const fs::path copy = dialogue.copies / "Faktura 1 fra Nord.pdf";
  // The posting still happens; only the copy is refused, and the report points the user to the
  // stored document.
  EXPECT_EQ(report.copy_error, "Filen \"" + copy.string() + "\" findes allerede");
  EXPECT_EQ(report.information, "Fakturaen er bogført - pdf-fil kan hentes under 'Vis'->'Bilagsfiler'");
  EXPECT_EQ(read_file(dialogue.copies / "Faktura 1 fra Nord.pdf"), "tidligere");
  EXPECT_TRUE(dialogue.book.invoices().contains(Invoice_number(1)));
  // One voucher file, the document, since nothing was attached here.
  EXPECT_EQ(dialogue.book.vouchers().find(Transaction_or_invoice_number(Invoice_number(1))), 1);
  // The number moves on, since the invoice was posted.
  EXPECT_EQ(dialogue.issue.draft().invoice_number, Invoice_number(2));
}

TEST(invoice_issue_test, stops_before_the_posting_without_a_folder_or_a_document) {
  struct Case {
    const char* name;
    bool credit;
    bool choose;
    bool document;
    const char* message;
  };
  const Case cases[] = {
      {"no folder for an invoice", false, false, true, "Folder til faktura ikke valgt"},
      {"no folder for a credit note", true, false, true, "Folder til kreditnota ikke valgt"},
      {"no document", false, true, false, "Fakturaen er ikke bogført, da pdf-filen ikke blev dannet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Issue_dialogue dialogue;
    dialogue.write_hansen_invoice();
    dialogue.issue.draft().is_credit_note = c.credit;
    const fs::path attached = dialogue.attach("aftale.pdf");
    dialogue.choose = c.choose;
    Invoice_issue_seams seams = dialogue.seams();
    // A writer that returns an empty path counts as making no document.
    if (!c.document) seams.make_document = [](const Invoice_draft&, const Confirm&) { return fs::path(); };
    expect_runtime_error([&] { dialogue.issue.commit(seams); }, c.message);
    // The folder is chosen before the document is made, and its title names the kind of document.
    EXPECT_EQ(dialogue.folder_titles.front(), c.credit ? "Vælg folder, hvortil kreditnota (pdf-format) kopieres"
                                                       : "Vælg folder, hvortil faktura (pdf-format) kopieres");
    EXPECT_TRUE(dialogue.book.invoices().empty());
    // The attachment stays listed and on disk for a later attempt.
    ASSERT_EQ(dialogue.issue.voucher_files().voucher_list().size(), 1u);
    EXPECT_TRUE(fs::exists(attached / dialogue.issue.voucher_files().voucher_list().begin()->stored_filename));
  }
}

// A book that takes no invoices is refused before the user is asked anything or a folder is
// chosen.
TEST(invoice_issue_test, a_book_that_takes_no_invoices_is_refused_first) {
  struct Case {
    const char* name;
    bool read_only;
    const char* message_start;
  };
  const Case cases[] = {
      {"write-protected", true, "Dette regnskab er skrivebeskyttet.\n"},
      {"closed without the allowance", false, "Dette regnskab er afsluttet.\nDu kan derfor ikke bogføre fakturaer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Issue_dialogue dialogue;
    dialogue.write_hansen_invoice();
    dialogue.book.change_next_invoice_number(Invoice_number(5));
    // Either state alone must stop the commit.
    c.read_only ? dialogue.book.set_read_only(true) : dialogue.book.set_closed();
    // The whole message is captured, since only its start is compared.
    const std::string message = testing::message_of<std::runtime_error>([&] { dialogue.issue.commit(dialogue.seams()); });
    // rfind from position 0 tests that the message starts with the expected text.
    EXPECT_EQ(message.rfind(c.message_start, 0), 0u) << message;
    EXPECT_TRUE(dialogue.answers.asked.empty()) << "the number out of sequence is not asked about";
    EXPECT_TRUE(dialogue.folder_titles.empty());
    EXPECT_EQ(dialogue.documents, 0);
    EXPECT_TRUE(dialogue.book.invoices().empty());
  }
}

TEST(invoice_issue_test, a_credit_note_is_posted_with_a_negative_total) {
  Issue_dialogue dialogue;
  dialogue.write_hansen_invoice();
  dialogue.issue.draft().is_credit_note = true;
  const Invoice_issue_report report = dialogue.issue.commit(dialogue.seams());
  EXPECT_EQ(report.information, "Kreditnota er bogført og pdf-fil er kopieret til den valgte folder");
  // The stored total and the receivable balance are both the negated 2.325,00.
  EXPECT_EQ(dialogue.book.invoices().get_by_number(Invoice_number(1)).total, Money(-2325));
  EXPECT_EQ(dialogue.book.get_balance(Account_or_invoice_number(Invoice_number(1))), Money(-2325));
  // The fresh draft after the commit is an invoice again.
  EXPECT_FALSE(dialogue.issue.draft().is_credit_note);
}

// A copy killed while it was written leaves its temporary file in the user's folder; the next
// copy there removes it, and only it.
TEST(invoice_issue_test, the_copy_tidies_what_killed_copies_left_in_the_folder) {
  Issue_dialogue dialogue;
  // Plants files that look like leftovers of killed copies of "Faktura 1 fra Nord.pdf" beside ones
  // that must stay.
  const testing::Abandoned_temporaries leftovers(dialogue.copies.path(), "Faktura 1 fra Nord.pdf");
  dialogue.write_hansen_invoice();
  dialogue.issue.commit(dialogue.seams());
  // After the commit the folder holds the new copy and exactly the files that were to be kept.
  EXPECT_EQ(leftovers.names_besides({"Faktura 1 fra Nord.pdf"}), leftovers.kept());
}

}  // namespace
}  // namespace valnor
