// Posting to the journal: the daybook as a whole, or one invoice or credit note.

#include "talvero_engine/book/book.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/function_trace.h"

namespace valnor {

namespace {

// One file that a posting changes: how to write its new content, and how to put back what
// it held before.
struct Posting_file {
  std::function<void()> write_new;
  std::function<void()> restore;
};

// Writes the files in order. When one fails, those already written get their previous
// content back, so the folder never holds a posting in one file and not in the next: a
// journal with the postings beside a daybook that still holds their lines would let them be
// posted a second time, and an invoice listed but never posted could not be posted at all.
// Memory is the caller's to change, after this returns.
void write_all_or_restore(const std::vector<Posting_file>& files) {
  std::size_t written = 0;
  try {
    for (; written < files.size(); ++written) files[written].write_new();
  } catch (const std::exception&) {
    while (written > 0) {
      --written;
      try {
        files[written].restore();
      } catch (const std::exception& error) {
        logging::log_error() << "could not restore a book file after a failed posting: " << error.what();
      }
    }
    throw;
  }
}

// Unset after the last invoice number.
Invoice_number successor(const Invoice_number& number) {
  return number.is_valid() ? Invoice_number(number.value() + 1) : Invoice_number();
}

}  // namespace

// The posting stands once the journal, the posted daybook entries and the emptied daybook
// are written; the master data then stamp it, and only a posting that stands moves the
// voucher files. A failure before that point leaves the book, in memory and on disk, as it
// was after the lines became its daybook.
void Book::commit_daybook_and_vouchers(const std::vector<Daybook_entry>& lines, Daybook_vouchers& daybook_vouchers,
                                       bool& committed, Daybook_voucher_set& committed_voucher_files) {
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

  const std::vector<Daybook_entry> emptied;
  write_all_or_restore({
      {[&] { save(journal); }, [&] { save(journal_); }},
      {[&] { save(posted); }, [&] { save(posted_daybook_entries_); }},
      {[&] { save(emptied); }, [&] { save(daybook_); }},
  });
  journal_ = std::move(journal);
  posted_daybook_entries_ = std::move(posted);
  daybook_.clear();
  save(metadata_);
  committed = true;

  move_voucher_files(daybook_vouchers, committed_voucher_files);
}

// The invoice, its postings and their comment are written together or not at all; the next
// invoice number is raised with the master data, after the posting stands.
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

  write_all_or_restore({
      {[&] { save(invoices); }, [&] { save(invoices_); }},
      {[&] { save(journal); }, [&] { save(journal_); }},
      {[&] { save(posted); }, [&] { save(posted_daybook_entries_); }},
  });
  invoices_ = std::move(invoices);
  journal_ = std::move(journal);
  posted_daybook_entries_ = std::move(posted);

  Book_metadata metadata = metadata_;
  if (next_invoice_number_.is_valid()) metadata.set_next_invoice_number(next_number);
  save(metadata);
  if (next_invoice_number_.is_valid()) next_invoice_number_ = next_number;

  Daybook_voucher_set committed_voucher_files;
  move_voucher_files(daybook_vouchers, committed_voucher_files);
}

// Each moved file is recorded as a comment on its number. Vouchers::commit hands over the
// comments of all the files it moves at once, so the journal and the master data are written
// once for them, however many there are.
void Book::move_voucher_files(Daybook_vouchers& daybook_vouchers, Daybook_voucher_set& committed_voucher_files) {
  bool journal_changed = false;
  const auto add_comments = [&](const std::vector<Journal_comment>& comments) {
    Journal journal = journal_;
    for (const Journal_comment& comment : comments) journal.add_comment(comment.text, comment.number);
    save(journal);
    journal_ = std::move(journal);
    journal_changed = true;
  };
  try {
    vouchers_.commit(add_comments, daybook_vouchers, committed_voucher_files);
  } catch (const std::exception&) {
    // The files moved before the failure stay moved, and the master data must say that the
    // book changed; the failure itself is what the caller must see.
    if (journal_changed) {
      try {
        save(metadata_);
      } catch (const std::exception& error) {
        logging::log_error() << "could not save the master data after moving voucher files: " << error.what();
      }
    }
    throw;
  }
  if (journal_changed) save(metadata_);
}

}  // namespace valnor
