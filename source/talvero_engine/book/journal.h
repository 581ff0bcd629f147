#pragma once
// The posting journal of a book: every posted line and every recorded event, in the order in
// which they were added, the indexes that answer the balance queries, and "posteringer.csv".

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/invoice_number.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_engine/book/journal_entries.h"
#include "talvero_engine/book/journal_entry.h"
#include "talvero_engine/book/posted_daybook_entry.h"
#include "talvero_engine/book/posting.h"
#include "talvero_engine/book/used_numbers.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace valnor {

struct Backup_settings;
class Book;
class Chart_of_accounts;
class Daybook_vouchers;
class Invoice_list;
class Vat_codes;
struct Temporary_settings;

// "2024-04-02T09:15:00Z|bogholder|KONTOR-PC": the UTC time, the user and the computer that
// made an entry. An unknown name gives an empty text.
std::string author_text();

// What the balance queries need of the book that owns the journal.
struct Book_accounts {
  // Sum accounts add up the regular accounts of their range in this chart.
  const Chart_of_accounts& chart;
  // Unset when the book does not use debtor accounting. Otherwise its entries are those of
  // every invoice, since nothing is posted on the control account itself.
  Account_number debtor_account;
};

// A value: copies share nothing, so a change can be prepared on a copy and installed only
// once every file it touches has been written. One thread at a time uses a journal.
//
// Besides its entries it keeps, for each account and invoice, the positions of its entries by
// date and its running balance, so that a balance costs nothing and an account sheet reads
// only its own entries.
class Journal {
public:
  // A daybook line that cannot be posted; line 0 when no single line is at fault.
  class daybook_error : public std::runtime_error {
  public:
    // The text is "Kassekladde linje <line>: <message>", or the message alone for line 0.
    daybook_error(const std::string& message, int line);
    int line;
  };

  // The three errors that the user may allow in advance through the temporary settings.
  class transaction_number_reused : public daybook_error {
  public:
    transaction_number_reused(const Transaction_or_invoice_number& number, int line);
  };
  class first_day_last_day_error : public daybook_error {
  public:
    explicit first_day_last_day_error(int line);
  };
  class late_entry : public daybook_error {
  public:
    late_entry(const std::string& message, int line);
  };

  // Turns the lines being posted into postings, checked against the journal it is given and
  // against the rest of the book, which the caller binds; throws the first error it finds.
  using Posting_check = std::function<std::vector<Posting>(const Journal& journal)>;

  // How far each invoice is settled during one check of a daybook.
  using Invoice_balances = std::map<Invoice_number, Money>;

  // Positions in entries(), ordered by date and then by sequence number.
  using Entry_positions = std::vector<std::uint32_t>;

  Journal() = default;

  // Reads "posteringer.csv". Amounts of a book of file format version 1 were stored with the
  // opposite sign and are turned round. A damaged file throws std::runtime_error
  // "Fil med posteringer er beskadiget:\nLinje <n>: <reason>", or the CSV reader's error; a
  // stream that broke, "fejl under læsning".
  Journal(std::istream& input, const Chart_of_accounts& chart, Simple_date first_day, Simple_date last_day,
          int format_version);

  // Writes "posteringer.csv"; throws std::runtime_error "Skrivefejl" when the stream fails.
  void write(std::ostream& output) const;

  // Appends the postings that the check makes of the lines, all with one author text, and
  // records every line, empty ones too, as posted. When the check throws, or the journal has
  // no room for the postings, nothing changes.
  void add(const Posting_check& check, const std::vector<Daybook_entry>& lines,
           std::vector<Posted_daybook_entry>& posted_daybook_entries);

  // Records an event dated today: of the whole book with an unset number, or of one voucher,
  // which must be in the journal. Throws std::runtime_error when the journal is full.
  void add_comment(const std::string& text, const Transaction_or_invoice_number& number);

  // Follows one daybook line's amount on an invoice that already has entries, and warns when
  // the line overpays it, leaves it open, or the invoice was settled before.
  void check_settlement(const Invoice_list& invoices, const Transaction_number& transaction,
                        const Invoice_number& invoice, const Money& amount, Invoice_balances& invoice_balances,
                        int line, std::ostream& warnings) const;

  // Turns daybook lines (or an invoice's lines, when invoice_number is set) into postings,
  // testing every line and transaction against this journal and the book's data; throws the
  // first error. Warnings, each ending in a line end, go to warnings when it is not null.
  // Neither the journal nor the book changes.
  void check(std::vector<Posting>& result, const Book& book, const std::vector<Daybook_entry>& lines,
             const Daybook_vouchers& daybook_vouchers, const Invoice_list& invoices,
             const Invoice_number& invoice_number, const Vat_codes& vat_codes, const Simple_date& first_day,
             const Simple_date& last_day, const Backup_settings& backup_settings,
             const Temporary_settings& temporary_settings, std::ostream* warnings) const;

  // The voucher of the last entry that has a transaction number; unset when none has.
  Transaction_number last_transaction_number() const;
  // The date of the entry added last; the zero date for an empty journal.
  Simple_date last_entry_date() const;
  // Whether an entry carries this number; an unset number is never found.
  bool contains_transaction_number(const Transaction_or_invoice_number& number) const;
  // The highest invoice number that entries are posted on; unset when there is none.
  Invoice_number highest_invoice_number() const;
  // The accounts that entries are posted on, in number order; invoices are not among them.
  std::vector<Account_number> accounts_with_entries() const;

  // The entries of an account or invoice by date and sequence number; for the debtor
  // control account, the entries of every invoice.
  std::vector<Journal_entry> get_entries(const Book_accounts& book, const Account_or_invoice_number& account) const;
  // The same entries as positions in entries(), for views that read only what they show.
  Entry_positions entry_positions(const Book_accounts& book, const Account_or_invoice_number& account) const;
  // The sum of the entries; for a sum account, the balances of the regular accounts from its
  // sum-from number up to (not including) itself. Unset zero for text accounts and unknown numbers.
  Money balance(const Book_accounts& book, const Account_or_invoice_number& account) const;
  // The movement from first_day to last_day, both included, and the balance at the end of
  // last_day, over the same entries as balance.
  void movement_and_balance(const Book_accounts& book, const Account_or_invoice_number& account,
                            const Simple_date& first_day, const Simple_date& last_day, Money& movement,
                            Money& balance) const;
  bool has_entries(const Book_accounts& book, const Account_or_invoice_number& account) const;
  // Whether the account has an entry dated on or before the date.
  bool has_entries_until(const Book_accounts& book, const Account_or_invoice_number& account,
                         const Simple_date& date) const;

  const Journal_entries& entries() const { return entries_; }
  std::size_t entry_count() const { return entries_.size(); }
  Sequence_number last_sequence_number() const { return last_sequence_number_; }
  // The latest date of any posting; the zero date while there is none.
  Simple_date latest_posting_date() const { return latest_posting_date_; }
  // The vouchers of all entries that carry a valid number.
  std::set<Transaction_or_invoice_number> used_numbers() const;
  // The ledger views and the self-check know the same set by these names.
  std::set<Transaction_or_invoice_number> used_voucher_numbers() const { return used_numbers(); }
  std::set<Transaction_or_invoice_number> used_transaction_numbers() const { return used_numbers(); }
  // The sum of all posted amounts: zero whenever no posting is under way.
  Money total() const { return book_balance_; }

private:
  // Where a new entry comes from: reading a file appends it to its indexes, which are put in
  // order once at the end; posting puts it in its place at once.
  enum class Source { file, program };

  // A sum of amounts that remembers that it stopped fitting in an amount, so that only asking
  // for it fails, as adding up the entries at that moment would.
  struct Running_sum {
    Money sum;
    bool overflowed = false;

    void add(const Money& amount);
    // Throws std::range_error "Money: value too large" once overflowed.
    Money value() const;
  };

  // The entries of one account, one invoice, or (under the unset account) the comments.
  struct Account_entries {
    // By date, then by sequence number.
    Entry_positions positions;
    // Reading appends in the file's order; a date earlier than the latest sorts them at the end.
    bool in_order = true;
    // The latest date of its entries (Journal_entries::date_order), kept here so that adding an
    // entry need not look up an old one.
    std::uint32_t latest_date = 0;
    Running_sum balance;
  };

  // Reads the rows of "posteringer.csv" into the journal block by block (journal_file.cpp).
  class Reader;
  friend Journal read_journal_file(const std::filesystem::path& path, const Chart_of_accounts& chart,
                                   const Simple_date& first_day, const Simple_date& last_day, int format_version);

  Sequence_number next_sequence_number() const;
  void check_room_for(std::size_t new_entries, std::size_t text_bytes) const;
  void insert_entry(Sequence_number sequence_number, std::string_view time,
                    const Transaction_or_invoice_number& transaction, const Simple_date& date, std::string_view text,
                    const Account_or_invoice_number& account, const Money& amount, Source source);
  // The entries of the account or invoice; null when it has none.
  const Account_entries* entries_of(const Account_or_invoice_number& account) const;
  Account_entries& entries_of_new(const Account_or_invoice_number& account);
  // Calls visit with each invoice's entries, in no particular order.
  template <class Visit>
  void for_each_invoice(Visit visit) const;
  template <class Visit>
  void for_each_account_of(const Book_accounts& book, const Account_or_invoice_number& account, Visit visit) const;
  // Entry positions by date, then sequence number.
  bool earlier(std::uint32_t a, std::uint32_t b) const;
  // After reading: sorts what the file did not give in order.
  void finish_reading();

  Sequence_number last_sequence_number_;
  Journal_entries entries_;
  Simple_date latest_posting_date_;
  Simple_date running_date_;
  Money book_balance_{0};
  bool has_invoice_entries_ = false;
  // Every account and invoice with entries, and where to find them: accounts by number
  // (position + 1, 0 for none; the unset account is 0), invoices by number.
  std::vector<Account_entries> accounts_;
  std::vector<std::uint32_t> account_positions_;
  std::unordered_map<std::int64_t, std::uint32_t> invoice_positions_;
  // The sum of the amounts of every entry on an invoice: the debtor control account's balance.
  Running_sum invoice_total_;
  Used_numbers used_numbers_;
};

// The book's "posteringer.csv", read once: its blocks are parsed as they are checked against its
// checksum file, and nothing it holds is reported before the checksum vouches for it. Throws
// std::runtime_error "Fejl ved læsning af fil med posteringer, \"<path>\":\n<reason>".
Journal read_journal_file(const std::filesystem::path& path, const Chart_of_accounts& chart,
                          const Simple_date& first_day, const Simple_date& last_day, int format_version);

// Replaces the book's "posteringer.csv" and its checksum file together, or leaves both as they
// were. Throws (and logs) std::runtime_error "Fejl ved skrivning af posteringer til filen
// \"<path>\": <reason>".
void write_journal_file(const std::filesystem::path& path, const Journal& journal);

}  // namespace valnor
