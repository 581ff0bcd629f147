#pragma once
// A new invoice or credit note that the program issues, as the new-invoice dialogue writes
// it: its draft, the voucher files the user attaches, and the posting with its PDF document.

#include <filesystem>
#include <functional>
#include <string>

#include "core/simple_date.h"
#include "talvero_engine/invoicing/invoice_checks.h"
#include "talvero_engine/invoicing/invoice_draft.h"
#include "talvero_engine/invoicing/working_folder.h"
#include "talvero_engine/vouchers/daybook_vouchers.h"

namespace valnor {

class Book;

// What the posting asks of the user and of the document writer.
struct Invoice_issue_seams {
  Confirm confirm;
  // The folder chooser: its title and the folder to start in; an empty path when cancelled.
  std::function<std::filesystem::path(const std::string& title, const std::filesystem::path& start)> choose_folder;
  // Writes the final document of the draft (no preview) into a new folder and returns its
  // path; it runs the header checks itself, asking through the confirm it is given. Throws on
  // failure.
  std::function<std::filesystem::path(const Invoice_draft& draft, const Confirm& confirm)> make_document;
};

// What the dialogue tells after a posting.
struct Invoice_issue_report {
  // Empty when the copy in the chosen folder was made; otherwise the reason it was not, for
  // the box "Fejl ved kopiering af pdf-fil til valgte folder".
  std::string copy_error;
  // The closing information, which names the credit note or the invoice and says where the
  // PDF can be found.
  std::string information;
  // The document the book now keeps as the invoice's voucher file.
  std::filesystem::path document;
};

// The dialogue writes its fields into draft() and calls update_invoice() after each change,
// and commit() for "Bogfør (F10)". The program's temporary folder must have been made.
class Invoice_issue {
public:
  // The number the book gives next (invoice_number_to_give), dated today, due after the
  // company's payment term.
  // today is the clock, replaceable for tests.
  explicit Invoice_issue(Book& book, std::function<Simple_date()> today = &Simple_date::today);
  Invoice_issue(const Invoice_issue&) = delete;
  Invoice_issue& operator=(const Invoice_issue&) = delete;

  Invoice_draft& draft() { return draft_; }
  const Invoice_draft& draft() const { return draft_; }
  // The files attached with "Vis/tilføj/fjern bilagsfiler (F4)", under the invoice's number.
  Daybook_vouchers& voucher_files() { return voucher_files_; }

  // Recalculates; a calculation error resets the calculation and passes on.
  void update_invoice();

  // Refuses a book that takes no invoices before anything is asked. Recalculates and checks
  // the invoice, asks for the folder of the PDF's copy (remembered under "kopi_faktura"), has
  // the document written, posts it with its voucher files, copies
  // the PDF into the folder without replacing a file there, and clears the draft for the
  // next invoice. A question confirmed once is not asked again within the posting. Any
  // failure before the posting stands throws and leaves the draft, its lines and its voucher
  // files as they were (the calculation reset after a calculation error), so the user may
  // mend and try again; only the folder stays remembered. A failed copy is reported, not
  // thrown: the invoice is posted by then; so is a next number that cannot be found, in the
  // information (number_to_give_after_posting), with the draft's number unset.
  Invoice_issue_report commit(const Invoice_issue_seams& seams);

  // Ready for the next invoice: the number the book gives next, today, no customer, no attention
  // or reference texts (they belonged to the last customer), no lines, no voucher files.
  void clean();

private:
  // As clean(), proposing the number given.
  void clean_for(const Invoice_number& number);
  void date_today();

  Book& book_;
  std::function<Simple_date()> today_;
  Invoice_draft draft_;
  // Holds the attached files until a posting takes copies of them.
  Working_folder folder_;
  Daybook_vouchers voucher_files_;
};

}  // namespace valnor
