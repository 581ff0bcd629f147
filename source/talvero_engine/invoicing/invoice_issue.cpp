/*
 * Carries a new invoice from its draft to a posted voucher. The constructor makes a working folder
 * and the attached-file set inside it, and proposes the book's next number and today's dates.
 * commit recalculates and checks the draft, asks for the copy folder, has the document written,
 * posts it, copies the PDF, and resets the draft through clean_for with the number the posting
 * leaves. Every step before post_invoice throws with the draft's fields, lines and files
 * untouched; only the recalculation has run by then.
 */
#include "talvero_engine/invoicing/invoice_issue.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/logging.h"
#include "core/temp_directory.h"
#include "core/uuid_text.h"
#include "platform/durable_change.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/next_period_books.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/invoicing/invoice_book_state.h"
#include "talvero_engine/invoicing/invoice_posting.h"
#include "talvero_engine/vouchers/file_copy.h"

namespace valnor {

namespace {

// The key under which the user files remember the folder last chosen for PDF copies.
const char* const copy_folder_key = "kopi_faktura";

// The document writer checks the header again, and a question the user has answered once
// must not come back within the same posting.
Confirm asked_once(const Confirm& confirm) {
  // Held by shared_ptr so every copy of the returned std::function shares one list of confirmed
  // questions.
  auto confirmed = std::make_shared<std::vector<Invoice_question>>();
  return [confirm, confirmed](const Invoice_question& question) {
    // The defaulted == compares text and both captions, so only an identical question counts as
    // already answered.
    if (std::ranges::find(*confirmed, question) != confirmed->end()) return true;
    // A refusal is passed back and not recorded.
    if (!confirm(question)) return false;
    confirmed->push_back(question);
    return true;
  };
}

}  // namespace

// voucher_files_ is built from folder_'s path; this works because folder_ is declared before it
// and is therefore initialized first.
Invoice_issue::Invoice_issue(Book& book, std::function<Simple_date()> today)
    : book_(book),
      today_(std::move(today)),
      folder_(make_subdir()),
      voucher_files_(folder_.path() / new_uuid_text(), folder_.path(), 0) {
  draft_.invoice_number = invoice_number_to_give(book_);
  date_today();
}

void Invoice_issue::date_today() {
  draft_.invoice_date = today_();
  // An invoice dated the 1st with a 14-day payment term falls due on the 15th.
  draft_.due_date = add_days(draft_.invoice_date, book_.company_information().payment_term());
}

void Invoice_issue::update_invoice() { draft_.recalculate(book_); }

Invoice_issue_report Invoice_issue::commit(const Invoice_issue_seams& seams) {
  const bool credit = draft_.is_credit_note;
  check_book_takes_invoices(book_);
  // The same wrapper goes to check_header and to the document writer, so a question confirmed in
  // the first is not asked again by the second.
  const Confirm confirm = asked_once(seams.confirm);
  // Recalculate before the checks, so they and the document see the totals of the present lines.
  update_invoice();
  check_header(book_, draft_, confirm);

  Talvero_user_files* const user_files = book_.get_user_files();
  // Without user files, the chooser starts in the empty path and nothing is remembered.
  const std::filesystem::path start =
      user_files ? user_files->get_remembered_folder(copy_folder_key) : std::filesystem::path();
  const std::filesystem::path folder =
      seams.choose_folder(credit ? "Vælg folder, hvortil kreditnota (pdf-format) kopieres"
                                 : "Vælg folder, hvortil faktura (pdf-format) kopieres",
                          start);
  if (folder.empty())
    throw std::runtime_error(credit ? "Folder til kreditnota ikke valgt" : "Folder til faktura ikke valgt");
  // Remembered as soon as it is chosen, so it stays remembered even when a later step fails.
  if (user_files) user_files->set_remembered_folder(copy_folder_key, folder);

  Invoice_issue_report report;
  report.document = seams.make_document(draft_, confirm);
  // A writer that reported its own failure hands back no document; nothing is posted then.
  if (report.document.empty())
    throw std::runtime_error(credit ? "Kreditnotaen er ikke bogført, da pdf-filen ikke blev dannet"
                                    : "Fakturaen er ikke bogført, da pdf-filen ikke blev dannet");
  // Read before the posting: once the invoice stands, a failure to read them again must not
  // keep the user from hearing where it stands.
  const std::vector<std::string> next_books =
      book_.closed() ? nearest_next_period_book_names(book_) : std::vector<std::string>();
  post_invoice(book_, draft_, report.document, voucher_files_, true, confirm);
  // Uses the next-period book names read before the posting.
  const Number_after_posting next = number_to_give_after_posting(book_, draft_.invoice_number, credit, next_books);

  try {
    // The copy keeps the document's own file name.
    const std::filesystem::path copy = folder / report.document.filename();
    platform::discard_abandoned_temporary_files_like(copy);
    copy_file_durably(report.document, copy, false);
    report.information = credit ? "Kreditnota er bogført og pdf-fil er kopieret til den valgte folder"
                                : "Fakturaen er bogført og pdf-fil er kopieret til den valgte folder";
  } catch (const std::exception& error) {
    report.copy_error = platform::failure_text(error);
    report.information = credit ? "Kreditnota er bogført - pdf-fil kan hentes under 'Vis'->'Bilagsfiler'"
                                : "Fakturaen er bogført - pdf-fil kan hentes under 'Vis'->'Bilagsfiler'";
  }
  // A next number that could not be found is added after a blank line; next.number is then unset,
  // and so is the draft's number.
  if (!next.failure.empty()) report.information += "\n\n" + next.failure;
  clean_for(next.number);
  return report;
}

void Invoice_issue::clean() { clean_for(invoice_number_to_give(book_)); }

void Invoice_issue::clean_for(const Invoice_number& number) {
  draft_.invoice_number = number;
  draft_.is_credit_note = false;
  draft_.customer = Customer();
  draft_.attention.clear();
  draft_.reference.clear();
  date_today();
  draft_.items.clear();
  logging::log_debug() << "Invoice_issue::clean";
  clear_attached_files(voucher_files_);
  // Recalculates with no lines, so no totals of the posted invoice remain.
  update_invoice();
}

}  // namespace valnor
