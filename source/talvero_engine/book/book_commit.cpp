// Posting to the journal: the daybook as a whole, or one invoice or credit note.

#include "talvero_engine/book/book.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/checks.h"
#include "core/function_trace.h"
#include "core/message_builder.h"
#include "talvero_engine/book/book_change.h"
#include "talvero_engine/book/next_period_books.h"
#include "talvero_engine/records/book_file_names.h"

namespace valnor {

namespace {

// The invoices that post-close lines are carried on, each once: the next period's book takes
// a line on an invoice only when its own invoice list holds it.
std::vector<Invoice> carried_invoices(const Book& book, const std::vector<Daybook_entry>& lines,
                                      const Invoice_list& invoices) {
  std::vector<Invoice> carried;
  for (const Daybook_entry& line : lines) {
    const Invoice_number number = book.account_or_invoice_number_from_text(line.konto).invoice_number();
    if (!number.is_valid() || !invoices.contains(number)) continue;
    if (std::ranges::none_of(carried, [&](const Invoice& invoice) { return invoice.number == number; }))
      carried.push_back(invoices.get_by_number(number));
  }
  return carried;
}

}  // namespace

// One posting while it is staged in a durable change: of the book folder, or of the data
// folder when the books of the following periods take part. The voucher lists (the book's and
// those of the caller's daybook) change in memory with the staging, and are put back with the
// rest of the book when the posting does not stand.
class Book::Posting_in_progress {
public:
  // A posting that writes into the next period's books too needs a change of the data folder.
  Posting_in_progress(Book& book, Daybook_vouchers& daybook_vouchers, const Next_period_books& next_books)
      : book_(book),
        daybook_vouchers_(daybook_vouchers),
        change_(book, next_books.empty() ? Change::Scope::book_folder : Change::Scope::data_folder) {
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

  // The book's post-close entries with the lines added, staged when there are any; the lines
  // of a posting in a closed book are kept exactly when the posting stands.
  std::vector<Post_close_entry> stage_post_close_lines(const std::vector<Daybook_entry>& lines) {
    std::vector<Post_close_entry> entries = book_.post_close_entries_;
    const std::vector<Post_close_entry> identified = with_new_identities(lines);
    entries.insert(entries.end(), identified.begin(), identified.end());
    if (!lines.empty()) book_.save(entries, book_.files_ / post_close_entries_file_name);
    return entries;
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

// Every file a posting changes goes in place in one durable change (Posting_in_progress): the
// journal (with the comments on the moved voucher files), the posted daybook entries, the
// emptied daybook, the master data, both voucher lists, the voucher files copied into the
// journal's voucher folder and the removal of their daybook copies. A failure before the
// change stands leaves the book, in memory and on disk, as it was after the lines became its
// daybook; a crash at any point leaves either that book or the posted one. The following
// books that take the invoices the post-close lines are carried on join the change.
void Book::commit_daybook_and_vouchers(const std::vector<Daybook_entry>& lines, Daybook_vouchers& daybook_vouchers,
                                       bool& committed, Daybook_voucher_set& committed_voucher_files,
                                       const std::vector<Daybook_entry>& post_close_lines) {
  const Function_trace trace("valnor::Book::commit_daybook_and_vouchers");
  committed = false;
  committed_voucher_files.clear();
  check_precondition(is_valid(), "commit_daybook_and_vouchers", "is_valid()");
  check_not_read_only();
  const std::vector<Invoice> invoices = carried_invoices(*this, post_close_lines, invoices_);
  // Taken before anything changes, so a next book in use refuses the posting whole.
  Next_period_books next_books;
  if (!invoices.empty()) next_books = Next_period_books(*this);
  next_books.check_takes(invoices, *this);
  update_daybook(lines);
  check_voucher_file_names(daybook_vouchers);

  Journal journal = journal_;
  std::vector<Posted_daybook_entry> posted = posted_daybook_entries_;
  journal.add(posting_check(daybook_, daybook_vouchers, Invoice_number(), nullptr), daybook_, posted);

  Posting_in_progress posting(*this, daybook_vouchers, next_books);
  posting.stage_postings(journal, posted);
  save(std::vector<Daybook_entry>());
  std::vector<Post_close_entry> post_close_entries = posting.stage_post_close_lines(post_close_lines);
  next_books.stage(invoices, customers_, Invoice_number());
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

// The invoice, its postings, their comment, the invoice's voucher files and its post-close
// lines go in place together with the raised next invoice number, or not at all. In a closed
// book the following books join the change: the next period's book takes the invoice, so that
// the lines carried over find it there, and the next number of each is raised past it, so that
// none of them gives the number again.
void Book::commit_invoice(const Invoice& invoice, const std::vector<Daybook_entry>& lines,
                          Daybook_vouchers& daybook_vouchers, bool issued,
                          const std::vector<Daybook_entry>& post_close_lines) {
  const Function_trace trace("valnor::Book::commit_invoice");
  check_precondition(is_valid(), "commit_invoice", "is_valid()");
  check_precondition(debtor_accounting_is_used(), "commit_invoice", "debtor_accounting_is_used()");
  check_precondition(customers_.uuid_exists(invoice.customer_uuid), "commit_invoice",
                     "customers.uuid_exists(invoice.customer_uuid)");
  check_not_read_only();
  // Master data without a next invoice number do not load, so the last number is refused
  // while nothing is written yet.
  const Invoice_number highest = std::max(next_invoice_number_, invoice.number);
  const Invoice_number next_number = successor(highest);
  if (highest.is_valid() && !next_number.is_valid())
    throw std::runtime_error(Message_builder() << "Fakturaen kan ikke bogføres, da næste fakturanummer "
                                               << highest.to_text() << " er det sidste mulige");
  check_voucher_file_names(daybook_vouchers);
  Next_period_books next_books;
  if (closed_) next_books = Next_period_books(*this);
  next_books.check_number_is_free(invoice.number);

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

  Posting_in_progress posting(*this, daybook_vouchers, next_books);
  posting.stage_postings(journal, posted);
  save(invoices);
  std::vector<Post_close_entry> post_close_entries = posting.stage_post_close_lines(post_close_lines);
  next_books.stage({invoice}, customers_, next_number);
  save(metadata);
  posting.commit([&] {
    invoices_ = std::move(invoices);
    post_close_entries_ = std::move(post_close_entries);
    journal_ = std::move(journal);
    posted_daybook_entries_ = std::move(posted);
    if (next_invoice_number_.is_valid()) next_invoice_number_ = next_number;
  });
}

}  // namespace valnor
