/*
 * Implements the Book operations that edit the chart of accounts, the VAT codes, the accounting
 * period and the book's name. Each one makes its checks and refusals first, then opens a Change,
 * keeps the members it will alter, alters them, saves them with the master data and commits. The
 * update operations first apply their edits to a copy of the chart, so a refused edit leaves the
 * book as it was before any change opens. Renaming uses a data-folder change, because the index is
 * changed together with the book's own files.
 */
#include "talvero_engine/book/book.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/checks.h"
#include "core/invoice_number.h"
#include "core/message_builder.h"
#include "core/text_cleaning.h"
#include "talvero_engine/book/book_change.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

namespace valnor {

namespace {

// Default-constructed; change_dates and rename pass it to the journal as the target of their
// comments.
const Transaction_or_invoice_number whole_book;

bool reads_as_invoice_number(const std::string& text) {
  return looks_like_invoice_number(text.data(), text.size());
}

// Changes one account of a copy of the book's chart, after the rules that the chart itself
// does not know: the debtor control account keeps its shortcut, and an account changes its
// type only when the user allows it, and never from a posting account with postings to a
// sum or text account. The account is compared with the copy, so a list may change one
// account twice.
void change_account(const Book& book, Chart_of_accounts& chart, const Account_description& account,
                    std::string_view function) {
  book.check_account_name(account);
  const Account_or_invoice_number number(account.number());
  // The lookup goes to the copy, so edits made earlier in the same list are visible here.
  const Account_description existing = chart.find_account(number);
  check_precondition(existing.is_valid(), function, "existing.is_valid()");
  if (book.is_debtor_account(number) && account.shortcut() != existing.shortcut())
    throw std::runtime_error("Denne konto er debitorsamlekonto - genvej må ikke ændres");
  if (account.type() != existing.type()) {
    if (!book.temporary_settings()->allow_account_type_change)
      throw std::runtime_error("Kontotypen kan ikke ændres\n- med mindre du tillader dette under "
                               "'Indstillinger'->'Midlertidige indstillinger'");
    // The check runs only when the type goes from a regular account type to a non-regular one;
    // other type changes pass once the temporary setting allows them.
    if (!is_regular_account_type(account.type()) && is_regular_account_type(existing.type()) &&
        book.journal().has_entries(book.book_accounts(), number))
      throw std::runtime_error("Kontotypen kan ikke ændres til tekst- eller sumkonto, da der er posteringer på kontoen");
  }
  chart.update_account(account);
}

}  // namespace

// Invoice accounts are looked up by texts like "F12", so an account named so would shadow one.
void Book::check_account_name(const Account_description& account) const {
  check_precondition(is_valid(), "check_account_name", "is_valid()");
  // Without debtor accounting, invoice-style names cannot clash with anything, so any name is
  // accepted.
  if (!debtor_accounting_is_used()) return;
  if (reads_as_invoice_number(account.name()) || reads_as_invoice_number(account.shortcut()))
    throw std::runtime_error(
        "Kontoen har et navn eller genvej,\nder starter med 'F' efterfulgt af et ciffer.\nDette fungerer ikke "
        "sammen med debitorsystemet, da konti\nmed navne af denne type anvendes til fakturakonti.\n");
}

void Book::add_account(const Account_description& account) {
  check_precondition(is_valid(), "add_account", "is_valid()");
  check_not_read_only();
  check_account_name(account);
  Change change(*this);
  change.keep(chart_of_accounts_);
  chart_of_accounts_.add_account(account);
  save_with_master_data(chart_of_accounts_);
  change.commit();
}

void Book::update_account(const Account_description& account) {
  check_precondition(is_valid(), "update_account", "is_valid()");
  check_not_read_only();
  // If change_account throws, only this copy is discarded and no Change is open yet.
  Chart_of_accounts chart = chart_of_accounts_;
  change_account(*this, chart, account, "update_account");
  Change change(*this);
  change.keep(chart_of_accounts_);
  chart_of_accounts_ = std::move(chart);
  save_with_master_data(chart_of_accounts_);
  change.commit();
}

void Book::update_accounts(const std::vector<Account_description>& accounts) {
  check_precondition(is_valid(), "update_accounts", "is_valid()");
  check_not_read_only();
  Chart_of_accounts chart = chart_of_accounts_;
  // Each entry is applied to the copy in turn: if a list changes one account twice, the second
  // entry is checked against the first entry's result.
  for (const Account_description& account : accounts) change_account(*this, chart, account, "update_accounts");
  Change change(*this);
  change.keep(chart_of_accounts_);
  chart_of_accounts_ = std::move(chart);
  save_with_master_data(chart_of_accounts_);
  change.commit();
}

void Book::delete_account(Account_number number) {
  check_precondition(is_valid(), "delete_account", "is_valid()");
  check_not_read_only();
  const Account_or_invoice_number account(number);
  if (is_debtor_account(account))
    throw std::runtime_error(" Denne konto må ikke slettes, da den benyttes som debitorsamlekonto");
  if (journal_.has_entries(book_accounts(), account))
    throw std::runtime_error("Kontoen kan ikke slettes, da der er posteringer på kontoen.");
  Change change(*this);
  change.keep(chart_of_accounts_);
  chart_of_accounts_.delete_account(number);
  save_with_master_data(chart_of_accounts_);
  change.commit();
}

void Book::add_accounts(const std::vector<Account_description>& accounts) {
  check_precondition(is_valid(), "add_accounts", "is_valid()");
  check_not_read_only();
  // All names are checked before the change opens, so one bad name refuses the whole list with
  // nothing kept or written.
  for (const Account_description& account : accounts) check_account_name(account);
  // A refusal of any of them puts the whole chart back.
  Change change(*this);
  change.keep(chart_of_accounts_);
  // If add_account throws partway through the list, the Change destructor restores the chart kept
  // just before this loop.
  for (const Account_description& account : accounts) chart_of_accounts_.add_account(account);
  save_with_master_data(chart_of_accounts_);
  change.commit();
}

void Book::refresh_vat_codes(const std::filesystem::path& path) {
  check_precondition(is_valid(), "refresh_vat_codes", "is_valid()");
  // The codes are built before the change opens, so if building them throws, nothing needs putting
  // back.
  Vat_codes codes(path);
  Change change(*this);
  change.keep(vat_codes_);
  vat_codes_ = std::move(codes);
  save_with_master_data(vat_codes_);
  change.commit();
}

void Book::change_dates(Simple_date start, Simple_date end) {
  check_precondition(is_valid(), "change_dates", "is_valid()");
  // Unchanged dates return at once, before the closed and read-only checks.
  if (start == start_date_ && end == end_date_) return;
  check_not_closed();
  check_not_read_only();
  if (start.year() == 0) throw std::runtime_error("Ugyldig startdato for regnskabet");
  if (end.year() == 0) throw std::runtime_error("Ugyldig slutdato for regnskabet");
  const auto& entries = journal_.entries();
  const bool has_postings =
      std::any_of(entries.begin(), entries.end(), [](const Journal_entry& entry) { return entry.is_posting(); });
  // The start date is free to change only while no journal entry is a posting.
  if (start != start_date_ && has_postings)
    throw std::runtime_error("Startdato for regnskabet kan ikke ændres, da der allerede er bogført posteringer");
  if (end <= start) throw std::runtime_error("Slutdato for regnskabet skal være senere end startdato");
  // The end date may move earlier only as far as the latest posting date; moving it later is
  // always allowed here.
  if (end != end_date_ && journal_.latest_posting_date() > end)
    throw std::runtime_error(Message_builder() << "Slutdato for regnskabet kan ikke ændres til " << date_text(end)
                                               << "\nda der findes posteringer frem til "
                                               << date_text(journal_.latest_posting_date()));
  Change change(*this);
  // The journal is kept because the comments below are added to it.
  change.keep(journal_);
  change.keep(start_date_);
  change.keep(end_date_);
  if (start != start_date_)
    journal_.add_comment(Message_builder() << "Startdato ændret fra " << date_text(start_date_) << " til "
                                           << date_text(start),
                         whole_book);
  if (end != end_date_)
    journal_.add_comment(Message_builder() << "Slutdato ændret fra " << date_text(end_date_) << " til "
                                           << date_text(end),
                         whole_book);
  start_date_ = start;
  end_date_ = end;
  // metadata_ needs no keep here, because every Change constructor already keeps it.
  metadata_.set_start_date(start);
  metadata_.set_end_date(end);
  save_with_master_data(journal_);
  change.commit();
}

void Book::rename(const std::string& new_name) {
  check_precondition(is_valid(), "rename", "is_valid()");
  // Cleaned to one line of at most 256 characters before it is compared with the current name, so
  // input that cleans to the current name is a no-op.
  const std::string name = sanitize_line(new_name, 256);
  if (name == name_) return;
  check_not_read_only();
  if (name.empty()) throw std::runtime_error("Regnskabets navn er tomt");
  // Refuses a name that the master data could not hold, or that the index cannot take.
  Book_metadata renamed = metadata_;
  renamed.set_book_name(name);
  user_files_->check_new_book_name(name);
  // The index and the book's own files name the book: they change together, in one change
  // of the data folder, so that the book never opens under a name its master data lack.
  Change change(*this, Change::Scope::data_folder);
  change.keep(journal_);
  change.keep(name_);
  metadata_ = std::move(renamed);
  user_files_->rename_book(change.index_change(), owner_, name);
  // Registered only after rename_book succeeds and before owner_ is renamed; it captures the old
  // name, which name_ still holds here.
  change.on_failure(&owner_, [this, old_name = name_] { owner_.set_name(old_name); });
  owner_.set_name(name);
  // name_ still holds the old name here, so the comment can record both names; it is overwritten
  // only on the next line.
  journal_.add_comment(Message_builder() << "Regnskabets navn ændret fra '" << name_ << "' til '" << name << "'",
                       whole_book);
  name_ = name;
  save_with_master_data(journal_);
  change.commit();
}

}  // namespace valnor
