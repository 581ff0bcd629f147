// The book's side of the posting check: its own data bound to the journal's check.

#include "talvero_engine/book/book.h"

#include "core/checks.h"

namespace valnor {

// The voucher file names are checked first; the check built by posting_check is then run against
// the book's own journal.
std::vector<Posting> Book::check(const std::vector<Daybook_entry>& lines, const Daybook_vouchers& daybook_vouchers,
                                 const Invoice_number& invoice_number, std::ostream* warnings) const {
  check_precondition(is_valid(), "check", "is_valid()");
  check_voucher_file_names(daybook_vouchers);
  return posting_check(lines, daybook_vouchers, invoice_number, warnings)(journal_);
}

Journal::Posting_check Book::posting_check(const std::vector<Daybook_entry>& lines,
                                           const Daybook_vouchers& daybook_vouchers,
                                           const Invoice_number& invoice_number, std::ostream* warnings) const {
  // lines and daybook_vouchers are captured by reference, so the returned check must run while the
  // caller's objects still exist; invoice_number is copied.
  return [this, &lines, &daybook_vouchers, invoice_number, warnings](const Journal& journal) {
    std::vector<Posting> postings;
    // Journal::check fills postings, using this book's invoices, VAT codes, period and settings.
    journal.check(postings, *this, lines, daybook_vouchers, invoices_, invoice_number, vat_codes_, start_date_,
                  end_date_, *backup_settings_, *temporary_settings_, warnings);
    return postings;
  };
}

// Uses the book's own daybook vouchers and a default-constructed invoice number.
std::vector<Posting> Book::check_daybook(const std::vector<Daybook_entry>& lines, std::ostream* warnings) const {
  return check(lines, daybook_vouchers_, Invoice_number(), warnings);
}

// The debtor-accounting flag decides whether the chart may read the text as an invoice number.
Account_or_invoice_number Book::account_or_invoice_number_from_text(std::string_view text) const {
  return chart_of_accounts_.account_or_invoice_number_from_text(text, debtor_accounting_used_);
}

}  // namespace valnor
