/*
 * Keeps one invoice draft and its attached voucher files for the dialogue that records an invoice
 * issued elsewhere, and posts them. The files live in a numbered folder of the program's temporary
 * folder, owned by folder_. voucher_files_ is built from that folder's path, so folder_ must stay
 * declared before it. commit runs the checks, posts through post_invoice and then resets the draft
 * to the book's next number.
 */
#include "talvero_engine/invoicing/invoice_recording.h"

#include <stdexcept>

#include "core/checks.h"
#include "core/temp_directory.h"
#include "talvero_engine/backup/scratch_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/next_period_books.h"
#include "talvero_engine/invoicing/invoice_book_state.h"
#include "talvero_engine/invoicing/invoice_posting.h"

namespace valnor {

namespace {

std::filesystem::path new_working_folder() {
  // Called from the member initialiser, so a missing temporary folder stops construction before
  // any folder is made.
  check_precondition(!Temp_directory::dir.empty(), "Invoice_recording", "!Temp_directory::dir.empty()");
  return make_numbered_folder(Temp_directory::dir, "rinv");
}

}  // namespace

Invoice_recording::Invoice_recording(Book& book)
    : book_(book), folder_(new_working_folder()), voucher_files_(folder_.path() / "unused", folder_.path(), 0) {
  draft_.invoice_number = invoice_number_to_give(book_);
}

void Invoice_recording::update_invoice() { draft_.recalculate(book_); }

std::string Invoice_recording::commit(const Confirm& confirm) {
  // Saved now because clean_for resets is_credit_note before the closing message is chosen.
  const bool credit = draft_.is_credit_note;
  check_book_takes_invoices(book_);
  update_invoice();
  check_header(book_, draft_, confirm);
  if (voucher_files_.voucher_list().empty() &&
      !confirm(Invoice_question{"Der er ikke vedhæftet nogen bilagsfil!", "Det er med &vilje",
                                "Hov, det er en fejl! (Esc)"}))
    throw std::runtime_error("Afbrudt - Vedhæft en bilagsfil");
  // Read before the posting: once the invoice stands, a failure to read them again must not
  // keep the user from hearing where it stands.
  const std::vector<std::string> next_books =
      book_.closed() ? nearest_next_period_book_names(book_) : std::vector<std::string>();
  // The document path is empty, so only the attached files become vouchers. false marks the
  // invoice as recorded rather than issued.
  post_invoice(book_, draft_, {}, voucher_files_, false, confirm);
  const Number_after_posting next = number_to_give_after_posting(book_, draft_.invoice_number, credit, next_books);
  clean_for(next.number);
  if (!next.failure.empty()) return next.failure;
  return credit ? "Kreditnotaen er bogført" : "Fakturaen er bogført";
}

void Invoice_recording::clean() { clean_for(invoice_number_to_give(book_)); }

void Invoice_recording::clean_for(const Invoice_number& number) {
  draft_.invoice_number = number;
  draft_.is_credit_note = false;
  draft_.customer = Customer();
  draft_.invoice_date = Simple_date();
  draft_.due_date = Simple_date();
  draft_.items.clear();
  clear_attached_files(voucher_files_);
  update_invoice();
}

}  // namespace valnor
