#pragma once
// An invoice or credit note issued outside the program, recorded in the book with the
// document itself as its voucher file, as the record-existing-invoice dialogue writes it.

#include <string>

#include "talvero_engine/invoicing/invoice_checks.h"
#include "talvero_engine/invoicing/invoice_draft.h"
#include "talvero_engine/invoicing/working_folder.h"
#include "talvero_engine/vouchers/daybook_vouchers.h"

namespace valnor {

class Book;

// The dialogue writes its fields into draft() (the dates are the user's) and calls
// update_invoice() after each change, and commit() for "Bogfør (F10)". The program's
// temporary folder must have been made.
class Invoice_recording {
public:
  // The number the book gives next (invoice_number_to_give), no dates; the attached files are kept in the folder
  // "rinv<n>" of the program's temporary folder, removed with the object.
  explicit Invoice_recording(Book& book);
  Invoice_recording(const Invoice_recording&) = delete;
  Invoice_recording& operator=(const Invoice_recording&) = delete;

  Invoice_draft& draft() { return draft_; }
  const Invoice_draft& draft() const { return draft_; }
  // The files attached with "Vis/tilføj/fjern bilagsfiler (F4)".
  Daybook_vouchers& voucher_files() { return voucher_files_; }

  // Recalculates; a calculation error resets the calculation and passes on. Without an
  // invoice date the calculation is empty.
  void update_invoice();

  // Refuses a book that takes no invoices before anything is asked. Recalculates and checks
  // the invoice, asks before posting it without any voucher file,
  // posts it with its files under its number, and clears the draft for the next one. Returns
  // the closing information. Any failure throws and leaves the draft and its files as they
  // were (the calculation reset after a calculation error); but once the invoice stands, a next
  // number that cannot be found is told in the information (number_to_give_after_posting),
  // with the draft's number unset.
  std::string commit(const Confirm& confirm);

  // Ready for the next invoice: the number the book gives next, no customer, no dates, no lines,
  // no voucher files.
  void clean();

private:
  // As clean(), proposing the number given.
  void clean_for(const Invoice_number& number);

  Book& book_;
  Invoice_draft draft_;
  Working_folder folder_;
  Daybook_vouchers voucher_files_;
};

}  // namespace valnor
