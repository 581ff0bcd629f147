// Posting to the journal: the daybook as a whole, or one invoice or credit note.

#include "talvero_engine/book/book.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/checks.h"
#include "core/function_trace.h"
#include "core/message_builder.h"
#include "talvero_engine/book/book_change.h"
#include "talvero_engine/records/book_file_names.h"

namespace valnor {

namespace {

// Unset after the last invoice number.
Invoice_number successor(const Invoice_number& number) {
  return number.is_valid() ? Invoice_number(number.value() + 1) : Invoice_number();
}

}  // namespace

// One posting while it is staged in a durable change of the book folder. The voucher lists
// (the book's and those of the caller's daybook) change in memory with the staging, and are
// put back with the rest of the book when the posting does not stand.
class Book::Posting_in_progress {
public:
  Posting_in_progress(Book& book, Daybook_vouchers& daybook_vouchers)
      : book_(book), daybook_vouchers_(daybook_vouchers), change_(book) {
    change_.keep(daybook_vouchers_);
    change_.keep(book.vouchers_);
  }

  // Stages the voucher files of the posted numbers into the journal's voucher folder and out
  // of the daybook's, each with a comment on its number in the journal, and then the journal
  // itself, written once with its postings and those comments, and the posted lines.
  void stage_postings(Journal& journal, const std::vector<Posted_daybook_entry>& posted) {
    book_.vouchers_.commit(
        [&](const std::vector<Journal_comment>& comments) {
          for (const Journal_comment& comment : comments) journal.add_comment(comment.text, comment.number);
        },
        daybook_vouchers_, moved_);
    book_.save(journal);
    book_.save(posted);
  }

  // The daybook voucher files the posting moves.
  Daybook_voucher_set& moved() { return moved_; }

  // Commits the change; once its record stands the posting stands, and take makes memory
  // show it.
  template <class Take>
  void commit(Take take) {
    change_.commit();
    take();
  }

private:
  Book& book_;
  Daybook_vouchers& daybook_vouchers_;
  Change change_;
  Daybook_voucher_set moved_;
};

// Every file a posting changes goes in place in one durable change of the book folder: the
// journal (with the comments on the moved voucher files), the posted daybook entries, the
// emptied daybook, the master data, both voucher lists, the voucher files copied into the
// journal's voucher folder and the removal of their daybook copies. A failure before the
// change stands leaves the book, in memory and on disk, as it was after the lines became its
// daybook; a crash at any point leaves either that book or the posted one.
void Book::commit_daybook_and_vouchers(const std::vector<Daybook_entry>& lines, Daybook_vouchers& daybook_vouchers,
                                       bool& committed, Daybook_voucher_set& committed_voucher_files,
                                       const std::vector<Daybook_entry>& post_close_lines) {
  const Function_trace trace("valnor::Book::commit_daybook_and_vouchers");
  committed = false;
  committed_voucher_files.clear();
  check_precondition(is_valid(), "commit_daybook_and_vouchers", "is_valid()");
  check_not_read_only();
  update_daybook(lines);
  check_voucher_file_names(daybook_vouchers);

  Journal journal = journal_;
  std::vector<Posted_daybook_entry> posted = posted_daybook_entries_;
  journal.add(posting_check(daybook_, daybook_vouchers, Invoice_number(), nullptr), daybook_, posted);

  std::vector<Post_close_entry> post_close_entries = post_close_entries_;
  const std::vector<Post_close_entry> identified = with_new_identities(post_close_lines);
  post_close_entries.insert(post_close_entries.end(), identified.begin(), identified.end());

  Posting_in_progress posting(*this, daybook_vouchers);
  posting.stage_postings(journal, posted);
  save(std::vector<Daybook_entry>());
  if (!post_close_lines.empty()) save(post_close_entries, files_ / post_close_entries_file_name);
  save(metadata_);
  posting.commit([&] {
    journal_ = std::move(journal);
    posted_daybook_entries_ = std::move(posted);
    post_close_entries_ = std::move(post_close_entries);
    daybook_.clear();
    committed_voucher_files = std::move(posting.moved());
    committed = true;
  });
}

// The invoice, its postings, their comment and the invoice's voucher files go in place
// together with the raised next invoice number, or not at all.
void Book::commit_invoice(const Invoice& invoice, const std::vector<Daybook_entry>& lines,
                          Daybook_vouchers& daybook_vouchers, bool issued) {
  const Function_trace trace("valnor::Book::commit_invoice");
  check_precondition(is_valid(), "commit_invoice", "is_valid()");
  check_precondition(debtor_accounting_is_used(), "commit_invoice", "debtor_accounting_is_used()");
  check_precondition(customers_.uuid_exists(invoice.customer_uuid), "commit_invoice",
                     "customers.uuid_exists(invoice.customer_uuid)");
  check_not_read_only();
  // Master data without a next invoice number do not load, so the last number is refused
  // while nothing is written yet.
  const Invoice_number next_number = successor(next_invoice_number_);
  if (next_invoice_number_.is_valid() && !next_number.is_valid())
    throw std::runtime_error(Message_builder() << "Fakturaen kan ikke bogføres, da næste fakturanummer "
                                               << next_invoice_number_.to_text() << " er det sidste mulige");
  check_voucher_file_names(daybook_vouchers);

  Journal journal = journal_;
  std::vector<Posted_daybook_entry> posted = posted_daybook_entries_;
  const Customer customer = customers_.get_by_uuid(invoice.customer_uuid);
  journal.add(posting_check(lines, daybook_vouchers, invoice.number, nullptr), lines, posted);
  journal.add_comment(std::string(issued ? "udstedt til " : "registreret for ") + customer.navn + ", (" +
                          customer.internal_uuid + ")",
                      Transaction_or_invoice_number(invoice.number));
  Invoice_list invoices = invoices_;
  invoices.add(invoice);
  Book_metadata metadata = metadata_;
  if (next_invoice_number_.is_valid()) metadata.set_next_invoice_number(next_number);

  Posting_in_progress posting(*this, daybook_vouchers);
  posting.stage_postings(journal, posted);
  save(invoices);
  save(metadata);
  posting.commit([&] {
    invoices_ = std::move(invoices);
    journal_ = std::move(journal);
    posted_daybook_entries_ = std::move(posted);
    if (next_invoice_number_.is_valid()) next_invoice_number_ = next_number;
  });
}

}  // namespace valnor
