#include "talvero_engine/invoicing/invoice_posting.h"

#include "core/logging.h"
#include "core/temp_directory.h"
#include "core/uuid_text.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/daybook/daybook_posting.h"
#include "talvero_engine/invoicing/working_folder.h"
#include "talvero_engine/vouchers/daybook_vouchers.h"

namespace valnor {

void post_invoice(Book& book, const Invoice_draft& draft, const std::filesystem::path& document,
                  const Daybook_vouchers& attached, bool issued, const Confirm& confirm) {
  const Transaction_or_invoice_number number(draft.invoice_number);
  // The posting takes its files out of this folder; the dialogue's own list keeps its copies
  // until the invoice stands, when the dialogue clears it.
  const Working_folder attempt(make_subdir());
  Daybook_vouchers vouchers(attempt.path() / new_uuid_text(), attempt.path(), 0);
  if (!document.empty()) vouchers.add(number, document);
  vouchers.add(attached);
  // The posting takes the files of the invoice's number, and every file attached to the
  // dialogue belongs to the invoice.
  const Daybook_voucher_set listed = vouchers.voucher_list();
  for (const Daybook_voucher_record& record : listed)
    if (!(record.transaction_number == number)) vouchers.change_transaction_number(record, number);

  check_duplicate(book, draft, confirm);
  const std::vector<Posting> postings = check_postings(book, draft, vouchers);
  // In a closed book the invoice reaches the next period as the daybook's late entries do.
  const std::vector<Daybook_entry> carried_over =
      book.closed() ? post_close_lines(book, postings) : std::vector<Daybook_entry>();
  book.commit_invoice(draft.invoice(), draft.invoice_calculation.daybook_entries, vouchers, issued, carried_over);
}

void clear_attached_files(Daybook_vouchers& attached) noexcept {
  try {
    attached.clear();
  } catch (const std::exception& error) {
    logging::log_error() << "clear_attached_files: " << error.what();
  }
}

}  // namespace valnor
