/*
 * Drives the record-existing-invoice dialogue against a real book in a temporary folder. Each test
 * fills the recording's draft, may attach voucher files, and calls commit with an Answers callback
 * that logs every question and gives the same answer to each. The checks then read back what
 * commit left in the book, the voucher store and the journal, and what it reset in the draft.
 * Later tests close the year first, so the posting must also reach the next period's book, and one
 * injects a file fault partway through commit to see what the user is told.
 */
#include "talvero_engine/invoicing/invoice_recording.h"

#include <gtest/gtest.h>

#include "support/expect_error.h"
#include "support/file_faults.h"
#include "talvero_engine/invoicing/invoice_test_support.h"
#include "talvero_engine/voucher_fixtures.h"
#include "talvero_engine/year_end/book_close.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Answers;
using testing::expect_runtime_error;
using testing::hansen;
using testing::Invoice_book;
using testing::item;
using testing::Temporary_folder;
using testing::write_file;

// The record-existing-invoice dialogue with an invoice of Hansen's typed in.
struct Record_dialogue : Invoice_book {
  Answers answers;
  Temporary_folder sources;
  // Built after the Invoice_book base, so the book it binds to already exists when the recording
  // is constructed.
  Invoice_recording recording{book};

  // Dated 1 February and due 15 February 2024, inside the fixture's 2024 period. Two hours of
  // consulting at 850,00 with 25 % VAT plus the VAT-free 200,00 fee give 1700 + 425 + 200 = 2325,
  // the total the tests expect. A true credit makes it a credit note, which the tests see as
  // -2325.
  void write_hansen_invoice(bool credit = false) {
    Invoice_draft& draft = recording.draft();
    draft.customer = hansen();
    draft.invoice_date = Simple_date(2024, 2, 1);
    draft.due_date = Simple_date(2024, 2, 15);
    draft.is_credit_note = credit;
    draft.items = {item(book, testing::consulting(), 2), item(book, testing::fee())};
    // Lets the recording work the fields just set into the draft's calculation, which the first
    // test reads after the same call.
    recording.update_invoice();
  }

  // Attached without a number, as the user may do; the posting files it under the invoice.
  void attach(const std::string& name) {
    // Writes the PDF bytes into the separate sources folder, then adds the path with an invalid
    // transaction number; the refused-posting test checks that the number stays invalid.
    write_file(sources / name, testing::pdf_bytes);
    recording.voucher_files().add(Transaction_or_invoice_number(), sources / name);
  }

  // Scans the book's journal for the comment entry filed under the invoice's number and returns
  // its text, or an empty string if there is none.
  std::string comment_of(Invoice_number number) const {
    for (const Journal_entry& entry : book.journal().entries())
      if (entry.is_comment() && entry.transaction == Transaction_or_invoice_number(number)) return entry.text;
    return "";
  }
};

// A fresh recording takes F1, the first number in the fixture's debtor settings, and leaves both
// dates unset, so commit refuses even after a customer and a line are in.
TEST(invoice_recording_test, opens_with_the_next_number_and_no_dates) {
  Record_dialogue dialogue;
  const Invoice_draft& draft = dialogue.recording.draft();
  EXPECT_EQ(draft.invoice_number, Invoice_number(1));
  EXPECT_FALSE(draft.invoice_date.is_valid());
  EXPECT_FALSE(draft.due_date.is_valid());
  dialogue.recording.draft().items = {item(dialogue.book, testing::fee())};
  dialogue.recording.update_invoice();
  // No totals to show before there is a date.
  EXPECT_TRUE(draft.invoice_calculation.daybook_entries.empty());
  Answers answers;
  dialogue.recording.draft().customer = hansen();
  expect_runtime_error([&] { dialogue.recording.commit(answers.answer()); }, "Ugyldig fakturadato");
}

// The recording owns a working folder for its voucher files, created with it under the program's
// temporary folder and gone once the recording's scope closes.
TEST(invoice_recording_test, its_working_folder_goes_with_it) {
  Invoice_book fixture;
  fs::path folder;
  {
    Invoice_recording recording(fixture.book);
    folder = recording.voucher_files().voucher_folder();
    EXPECT_EQ(folder, fixture.temporary.path() / "rinv1");
    EXPECT_TRUE(fs::is_directory(folder));
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST(invoice_recording_test, records_an_invoice_with_its_document) {
  Record_dialogue dialogue;
  dialogue.write_hansen_invoice();
  dialogue.attach("faktura fra leverandørsystem.pdf");

  // The attached file means the no-file question never comes up, so nothing is asked.
  EXPECT_EQ(dialogue.recording.commit(dialogue.answers.answer()), "Fakturaen er bogført");
  EXPECT_TRUE(dialogue.answers.asked.empty());
  const Book& book = dialogue.book;
  // The journal comment ties the invoice to the customer's name and internal uuid.
  EXPECT_EQ(dialogue.comment_of(Invoice_number(1)), "registreret for Hansen ApS, (" + hansen().internal_uuid + ")");
  EXPECT_EQ(book.invoices().get_by_number(Invoice_number(1)).total, Money(2325));
  // find reports 1 here for the file attached without a number, against 0 in the next test, where
  // no file was attached.
  EXPECT_EQ(book.vouchers().find(Transaction_or_invoice_number(Invoice_number(1))), 1);
  EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(2));

  // After a successful commit the dialogue starts over at the next number, with an empty draft and
  // no attached files.
  const Invoice_draft& next = dialogue.recording.draft();
  EXPECT_EQ(next.invoice_number, Invoice_number(2));
  EXPECT_FALSE(next.invoice_date.is_valid());
  EXPECT_FALSE(next.customer.is_valid());
  EXPECT_TRUE(next.items.empty());
  EXPECT_TRUE(dialogue.recording.voucher_files().voucher_list().empty());
}

// The question text and its two answer labels, compared whole against what the Answers log
// records.
TEST(invoice_recording_test, asks_before_recording_without_a_file) {
  const Invoice_question no_file{"Der er ikke vedhæftet nogen bilagsfil!", "Det er med &vilje",
                                 "Hov, det er en fejl! (Esc)"};
  Record_dialogue dialogue;
  dialogue.write_hansen_invoice(true);

  // Declining aborts the commit with nothing posted and both draft lines kept, so the user can
  // attach a file and commit again.
  dialogue.answers.confirm = false;
  expect_runtime_error([&] { dialogue.recording.commit(dialogue.answers.answer()); },
                       "Afbrudt - Vedhæft en bilagsfil");
  EXPECT_EQ(dialogue.answers.asked, std::vector<Invoice_question>{no_file});
  EXPECT_TRUE(dialogue.book.invoices().empty());
  EXPECT_EQ(dialogue.recording.draft().items.size(), 2u);

  // The same draft, now confirmed, posts as a credit note with the negative total and no voucher
  // file.
  dialogue.answers.confirm = true;
  EXPECT_EQ(dialogue.recording.commit(dialogue.answers.answer()), "Kreditnotaen er bogført");
  EXPECT_EQ(dialogue.book.invoices().get_by_number(Invoice_number(1)).total, Money(-2325));
  EXPECT_EQ(dialogue.book.vouchers().find(Transaction_or_invoice_number(Invoice_number(1))), 0);
}

// A refused posting leaves the attached file in the dialogue, unnumbered as it was.
TEST(invoice_recording_test, a_refused_posting_keeps_the_attached_files_as_they_were) {
  Record_dialogue dialogue;
  // With old vouchers disallowed, this 2024 invoice's commit throws.
  dialogue.environment.temporary_settings.allow_old_vouchers = false;
  dialogue.write_hansen_invoice();
  dialogue.attach("faktura.pdf");
  EXPECT_THROW(dialogue.recording.commit(dialogue.answers.answer()), std::runtime_error);
  ASSERT_EQ(dialogue.recording.voucher_files().voucher_list().size(), 1u);
  // The file keeps its invalid number, so the refusal filed nothing under F1.
  EXPECT_FALSE(dialogue.recording.voucher_files().voucher_list().begin()->transaction_number.is_valid());
  EXPECT_TRUE(dialogue.book.invoices().empty());

  // Once old vouchers are allowed again, the unchanged draft and file post, and the file is then
  // found under F1.
  dialogue.environment.temporary_settings.allow_old_vouchers = true;
  dialogue.recording.commit(dialogue.answers.answer());
  EXPECT_EQ(dialogue.book.vouchers().find(Transaction_or_invoice_number(Invoice_number(1))), 1);
}

// An invoice recorded in a closed book after the year-end close reaches the next period's
// book as the daybook's late entries do: exported from the one, imported into the other's
// daybook after its opening entries. The next book, closed meanwhile, takes the invoice too.
TEST(invoice_recording_test, an_invoice_in_a_closed_book_reaches_the_next_period) {
  Record_dialogue dialogue;
  { Book_close(dialogue.book).close("Faktura 2025", Simple_date(2025, 12, 31)); }
  // Posting into the book after its close is done with this setting on.
  dialogue.environment.temporary_settings.allow_closed_book_changes = true;
  dialogue.write_hansen_invoice();
  dialogue.attach("faktura.pdf");
  dialogue.recording.commit(dialogue.answers.answer());
  ASSERT_TRUE(dialogue.book.invoices().contains(Invoice_number(1)));
  // Read before the transfer, so the comparison below uses the entries as they stood in the closed
  // book.
  const std::vector<Daybook_entry> late = dialogue.book.post_close_entries();
  ASSERT_EQ(late.size(), 4u);  // income, VAT, fee, receivable

  const fs::path file = dialogue.environment.data.path() / "efterposteringer fra Faktura.csv";
  dialogue.book.transfer_post_close_daybook_entries(file);
  Book next = dialogue.environment.open("Faktura 2025");
  EXPECT_TRUE(next.invoices().contains(Invoice_number(1)));
  // The next book's daybook before the import; the late entries must land after it, in their own
  // order.
  std::vector<Daybook_entry> expected = next.daybook();
  next.import_daybook_entries(file);
  expected.insert(expected.end(), late.begin(), late.end());
  EXPECT_EQ(next.daybook(), expected);
}

// A read of the data folder's index that fails once the invoice stands in both books no longer
// reads as a failed posting: the user hears what stands, and no number is proposed.
TEST(invoice_recording_test, a_failure_after_the_late_invoice_stands_says_what_stands) {
  Record_dialogue dialogue;
  fs::path next_folder;
  {
    // The next book is open only long enough to learn its folder, and it is closed again before
    // the commit writes to it.
    const Book next = Book_close(dialogue.book).close("Faktura 2025", Simple_date(2025, 12, 31));
    next_folder = next.folder();
  }
  dialogue.environment.temporary_settings.allow_closed_book_changes = true;
  dialogue.write_hansen_invoice();
  dialogue.attach("faktura.pdf");
  // Once both books hold F1 on disk, one byte of the index changes.
  const fs::path index = dialogue.environment.data.path() / "index.csv";
  const std::string intact = testing::read_file(index);
  // Halfway through the change a list may not read.
  const auto holds_f1 = [](const fs::path& folder) {
    try {
      return read_invoices_file(folder / "fakturaer.csv").contains(Invoice_number(1));
    } catch (const std::exception&) {
      return false;
    }
  };
  bool spoilt = false;
  // The hook runs on file calls while the scoped installer lives. It spoils the index once, and
  // only after both books' invoice lists hold F1, so the fault comes after the posting itself has
  // succeeded.
  testing::Faulty_file_calls calls([&](long) {
    if (spoilt || !holds_f1(next_folder) || !holds_f1(dialogue.book.folder())) return;
    std::string bytes = intact;
    // Flips the lowest bit of the second-to-last byte, which leaves the file's length unchanged.
    bytes[bytes.size() - 2] ^= 1;
    write_file(index, bytes);
    spoilt = true;
  });
  std::string information;
  {
    // Installs the faulty calls for the commit only; leaving this scope removes them before the
    // checks run.
    const platform::Scoped_file_calls faulty(calls);
    information = dialogue.recording.commit(dialogue.answers.answer());
  }
  ASSERT_TRUE(spoilt);
  EXPECT_TRUE(information.starts_with("Fakturaen F1 er bogført i \"Faktura\" og oprettet i \"Faktura 2025\".\n"
                                      "Næste fakturanummer kunne dog ikke findes:\n"))
      << information;
  EXPECT_TRUE(information.ends_with("\n\nLuk vinduet, og åbn det igen, før du bogfører den næste.")) << information;
  // No valid number is proposed, which fits the message's advice to close and reopen the window
  // before the next posting.
  EXPECT_FALSE(dialogue.recording.draft().invoice_number.is_valid());
  EXPECT_TRUE(dialogue.recording.draft().items.empty());
  // Restores the index so both books can be read for the final checks.
  write_file(index, intact);
  EXPECT_TRUE(dialogue.book.invoices().contains(Invoice_number(1)));
  EXPECT_TRUE(dialogue.environment.open("Faktura 2025").invoices().contains(Invoice_number(1)));
}

}  // namespace
}  // namespace valnor
