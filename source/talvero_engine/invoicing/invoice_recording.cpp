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
  const bool credit = draft_.is_credit_note;
  check_book_takes_invoices(book_);
  update_invoice();
  check_header(book_, draft_, confirm);
  if (voucher_files_.voucher_list().empty() &&
      !confirm(Invoice_question{"Der er ikke vedhæftet nogen bilagsfil!", "Det er med &vilje",
                                "Hov, det er en fejl! (Esc)"}))
    throw std::runtime_error("Afbrudt - Vedhæft en bilagsfil");
  post_invoice(book_, draft_, {}, voucher_files_, false, confirm);
  clean();
  return credit ? "Kreditnotaen er bogført" : "Fakturaen er bogført";
}

void Invoice_recording::clean() {
  draft_.invoice_number = invoice_number_to_give(book_);
  draft_.is_credit_note = false;
  draft_.customer = Customer();
  draft_.invoice_date = Simple_date();
  draft_.due_date = Simple_date();
  draft_.items.clear();
  clear_attached_files(voucher_files_);
  update_invoice();
}

}  // namespace valnor
