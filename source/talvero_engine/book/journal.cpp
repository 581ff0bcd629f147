#include "talvero_engine/book/journal.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/checks.h"
#include "core/csv.h"
#include "core/environment.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/timestamps.h"
#include "talvero_engine/records/book_file.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/invoice_list.h"

namespace valnor {
namespace {

// Sequence numbers are consecutive and at most six digits, so this many entries fill a
// journal that starts at 1; one that starts higher is full sooner.
constexpr std::int64_t highest_sequence_number = 999999;

enum Column : std::size_t {
  sequence_column,
  time_column,
  transaction_column,
  date_column,
  text_column,
  account_column,
  amount_column,
  column_count
};

const csv::Row& journal_header_row() {
  static const csv::Row header{"sekvensnummer", "tid", "bilagsnummer", "dato", "tekst", "konto", "beløb"};
  return header;
}

std::string daybook_error_text(const std::string& message, int line) {
  if (line == 0) return message;
  return Message_builder() << "Kassekladde linje " << line << ": " << message;
}

[[noreturn]] void throw_damaged(int line, std::string_view reason) {
  throw std::runtime_error(Message_builder() << "Fil med posteringer er beskadiget:\nLinje " << line << ": " << reason);
}

std::string unbalanced_date_text(const Simple_date& date, const Money& imbalance) {
  return Message_builder() << "Posteringerne den " << date << " balancerer ikke - ubalancen er " << imbalance << " kr";
}

bool is_debtor_account(const Book_accounts& book, const Account_or_invoice_number& account) {
  return book.debtor_account.is_valid() && account.is_account() && account.account_number() == book.debtor_account;
}

// The smallest key of the invoice kind: every invoice's entries lie from here to the end.
Account_or_invoice_number first_invoice_key() { return Account_or_invoice_number(Invoice_number()); }

// Valid voucher numbers as integers in their order: transaction numbers as they are, invoice
// numbers above every transaction number.
constexpr std::int64_t invoice_code_base = std::int64_t{1} << 40;

std::int64_t number_code(const Transaction_or_invoice_number& number) {
  return number.is_invoice() ? invoice_code_base + number.number() : number.number();
}

Transaction_or_invoice_number number_of_code(std::int64_t code) {
  if (code > invoice_code_base) return Invoice_number(code - invoice_code_base);
  return Transaction_number(code);
}

}  // namespace

std::string author_text() {
  return Message_builder() << utc_timestamp() << '|' << user_name() << '|' << computer_name();
}

Journal::daybook_error::daybook_error(const std::string& message, int line)
    : std::runtime_error(daybook_error_text(message, line)), line(line) {}

Journal::transaction_number_reused::transaction_number_reused(const Transaction_or_invoice_number& number, int line)
    : daybook_error(Message_builder() << "Bilagsnummer " << number << " er allerede benyttet.", line) {}

Journal::first_day_last_day_error::first_day_last_day_error(int line)
    : daybook_error("Postering på første eller sidste dag i regnskabsåret bør forbeholdes revisor", line) {}

Journal::late_entry::late_entry(const std::string& message, int line) : daybook_error(message, line) {}

Journal::Journal(std::istream& input, const Chart_of_accounts& chart, Simple_date first_day, Simple_date last_day,
                 int format_version) {
  csv::reader reader(input, true, csv::options{0, true});
  csv::Row row;
  int line = 1;
  int last_posting_line = 0;
  while (reader.get_line(row)) {
    ++line;
    if (row.empty()) continue;
    try {
      if (row.size() < column_count) row.resize(column_count);

      const Sequence_number sequence(row[sequence_column]);
      if (!sequence.is_valid())
        throw std::runtime_error(Message_builder() << "Ugyldigt sekvensnummer \"" << row[sequence_column] << '"');
      const Simple_date date(row[date_column]);
      const bool comment = row[account_column].empty() && row[amount_column].empty();
      const Transaction_or_invoice_number transaction(row[transaction_column]);
      if (!comment && !transaction.is_valid())
        throw std::runtime_error(Message_builder() << "Ugyldigt bilagsnummer \"" << row[transaction_column] << '"');
      Account_or_invoice_number account;
      Money amount;
      if (!comment) {
        account = parse_account_or_invoice_number(row[account_column]);
        amount = Money(row[amount_column]);
        if (format_version == 1) amount = -amount;
      }
      if (last_sequence_number_.is_valid() && sequence.value() != last_sequence_number_.value() + 1)
        throw std::runtime_error(Message_builder() << "Uventet sekvensnummer \"" << row[sequence_column] << '"');
      if (row[time_column].empty()) throw std::runtime_error("tidsstempel mangler");
      if (!comment) {
        if (date < first_day || date > last_day)
          throw std::runtime_error(Message_builder() << "Datoen \"" << row[date_column] << "\" er udenfor regnskabsåret");
        if (account.is_account()) {
          const auto found = chart.account_descriptions().find(account.account_number());
          if (found == chart.account_descriptions().end() || !found->second.is_posting_account())
            throw std::runtime_error(Message_builder() << "Ugyldig konto \"" << row[account_column] << '"');
        }
        last_posting_line = line;
      }
      insert_entry(Journal_entry(sequence, std::move(row[time_column]),
                                 Posting{transaction, date, std::move(row[text_column]), account, amount}),
                   Source::file);
    } catch (const std::range_error&) {
      // Only an amount, or a sum of amounts, can be out of range here.
      throw_damaged(line, "beløbet er for stort");
    } catch (const std::exception& error) {
      throw_damaged(line, error.what());
    }
  }
  if (input.bad()) throw std::runtime_error("Læsefejl");

  // A journal whose last date does not balance would make every later posting, and every
  // save, fail the balance invariant; it is damaged like any other file that breaks it.
  if (!book_balance_.is_null()) throw_damaged(last_posting_line, unbalanced_date_text(running_date_, book_balance_));

  // Entries were appended in file order; most accounts are already in date order.
  const auto earlier = [this](std::uint32_t a, std::uint32_t b) { return entries_[a] < entries_[b]; };
  for (auto& [account, positions] : entries_by_account_)
    if (!std::is_sorted(positions.begin(), positions.end(), earlier))
      std::sort(positions.begin(), positions.end(), earlier);
  std::sort(used_number_codes_.begin(), used_number_codes_.end());
  used_number_codes_.erase(std::unique(used_number_codes_.begin(), used_number_codes_.end()), used_number_codes_.end());
}

void Journal::write(std::ostream& output) const {
  if (!book_balance_.is_null()) internal_error_exit("Ubalance i posteringsjournal!");
  csv::writer writer(output, journal_header_row(), csv::options{';', true});
  if (output.fail()) throw std::runtime_error("Skrivefejl");
  csv::Row row(column_count);
  for (const Journal_entry& entry : entries_) {
    row[sequence_column] = entry.sequence_number.to_text();
    row[time_column] = entry.time;
    row[transaction_column] = entry.transaction.to_text();
    row[date_column] = entry.date.to_iso_text();
    row[text_column] = entry.text;
    row[account_column] = entry.account.to_text();
    row[amount_column] = entry.amount.to_signed_text();
    writer.write_row(row);
    if (output.fail()) throw std::runtime_error("Skrivefejl");
  }
}

void Journal::add(const Posting_check& check, const std::vector<Daybook_entry>& lines,
                  std::vector<Posted_daybook_entry>& posted_daybook_entries) {
  check_precondition(static_cast<bool>(check), "add", "check");
  std::vector<Posting> postings = check(*this);
  check_room_for(postings.size());

  const std::string author = author_text();
  for (Posting& posting : postings)
    insert_entry(Journal_entry(next_sequence_number(), author, std::move(posting)), Source::program);
  posted_daybook_entries.reserve(posted_daybook_entries.size() + lines.size());
  for (const Daybook_entry& line : lines) posted_daybook_entries.push_back(Posted_daybook_entry{line, author});

  check_postcondition(book_balance_.is_null(), "add", "book_balance.is_null()");
}

void Journal::add_comment(const std::string& text, const Transaction_or_invoice_number& number) {
  if (number.is_valid() && !contains_transaction_number(number))
    internal_error_exit("Tilføjelse af kommentar til ikke-eksisterende bilag!");
  check_room_for(1);
  insert_entry(Journal_entry(next_sequence_number(), author_text(),
                             Posting{number, Simple_date::today(), text, Account_or_invoice_number(), Money()}),
               Source::program);
}

void Journal::check_settlement(const Invoice_list& invoices, const Transaction_number& transaction,
                               const Invoice_number& invoice, const Money& amount,
                               Invoice_balances& invoice_balances, int line, std::ostream& warnings) const {
  const Invoice record = invoices.get_by_number(invoice);
  const auto found = entries_by_account_.find(Account_or_invoice_number(invoice));
  // An invoice that nothing was posted on yet is not being settled; its first posting is the invoice itself.
  if (found == entries_by_account_.end() || found->second.empty()) return;

  Money old_balance;
  if (const auto known = invoice_balances.find(invoice); known != invoice_balances.end()) {
    old_balance = known->second;
  } else {
    for (const std::uint32_t position : found->second) old_balance += entries_[position].amount;
  }
  const Money new_balance = old_balance + amount;

  const auto warn = [&](std::string_view text) {
    warnings << "kassekladde linje " << line << ", bilag " << transaction << text << invoice << '\n';
  };
  if (record.total.is_not_negative()) {
    if (old_balance.is_null())
      warnings << "kassekladde linje " << line << ", bilag " << transaction << ": Faktura " << invoice
               << " er allerede udlignet\n";
    else if (new_balance.is_null())
      ;
    else if (new_balance.is_negative())
      warn(": Beløbet er højere end saldoen for faktura ");
    else
      warn(": Posteringen udligner ikke faktura ");
  } else {
    if (new_balance.is_null())
      ;
    else if (new_balance.is_negative())
      warn(": Posteringen udligner ikke kreditnota ");
    else
      warn(": Beløbet er højere end saldo for kreditnota ");
  }
  invoice_balances[invoice] = new_balance;
}

Transaction_number Journal::last_transaction_number() const {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
    if (entry->transaction.is_transaction() && entry->transaction.is_valid()) return entry->transaction.transaction_number();
  return {};
}

Simple_date Journal::last_entry_date() const { return entries_.empty() ? Simple_date() : entries_.back().date; }

bool Journal::contains_transaction_number(const Transaction_or_invoice_number& number) const {
  return number.is_valid() &&
         std::binary_search(used_number_codes_.begin(), used_number_codes_.end(), number_code(number));
}

std::set<Transaction_or_invoice_number> Journal::used_numbers() const {
  std::set<Transaction_or_invoice_number> numbers;
  for (const std::int64_t code : used_number_codes_) numbers.insert(numbers.end(), number_of_code(code));
  return numbers;
}

std::vector<Journal_entry> Journal::get_entries(const Book_accounts& book,
                                                const Account_or_invoice_number& account) const {
  Entry_positions positions;
  if (is_debtor_account(book, account)) {
    for (auto invoice = entries_by_account_.lower_bound(first_invoice_key()); invoice != entries_by_account_.end();
         ++invoice)
      positions.insert(positions.end(), invoice->second.begin(), invoice->second.end());
    std::sort(positions.begin(), positions.end(),
              [this](std::uint32_t a, std::uint32_t b) { return entries_[a] < entries_[b]; });
  } else if (const auto found = entries_by_account_.find(account); found != entries_by_account_.end()) {
    positions = found->second;
  }
  std::vector<Journal_entry> result;
  result.reserve(positions.size());
  for (const std::uint32_t position : positions) result.push_back(entries_[position]);
  return result;
}

template <class Visit>
void Journal::for_each_entry_of(const Book_accounts& book, const Account_or_invoice_number& account,
                                Visit visit) const {
  const auto visit_positions = [&](const Account_or_invoice_number& key) {
    if (const auto found = entries_by_account_.find(key); found != entries_by_account_.end())
      for (const std::uint32_t position : found->second) visit(entries_[position]);
  };
  if (account.is_invoice()) {
    visit_positions(account);
    return;
  }
  const Chart_of_accounts::Accounts& accounts = book.chart.account_descriptions();
  const auto found = accounts.find(account.account_number());
  if (found == accounts.end()) return;
  const Account_description& description = found->second;
  if (description.is_posting_account()) {
    if (is_debtor_account(book, account)) {
      for (auto invoice = entries_by_account_.lower_bound(first_invoice_key()); invoice != entries_by_account_.end();
           ++invoice)
        for (const std::uint32_t position : invoice->second) visit(entries_[position]);
    } else {
      visit_positions(account);
    }
  } else if (description.is_sum_account()) {
    // The range ends below the sum account's own number, so a sum never counts itself.
    for (auto member = accounts.lower_bound(description.sum_from());
         member != accounts.end() && member->first.value() < description.number().value(); ++member)
      if (member->second.is_posting_account()) for_each_entry_of(book, Account_or_invoice_number(member->first), visit);
  }
}

Money Journal::balance(const Book_accounts& book, const Account_or_invoice_number& account) const {
  Money sum;
  for_each_entry_of(book, account, [&](const Journal_entry& entry) { sum += entry.amount; });
  return sum;
}

void Journal::movement_and_balance(const Book_accounts& book, const Account_or_invoice_number& account,
                                   const Simple_date& first_day, const Simple_date& last_day, Money& movement,
                                   Money& balance) const {
  movement = Money();
  balance = Money();
  for_each_entry_of(book, account, [&](const Journal_entry& entry) {
    if (entry.date > last_day) return;
    balance += entry.amount;
    if (entry.date >= first_day) movement += entry.amount;
  });
}

bool Journal::has_entries(const Book_accounts& book, const Account_or_invoice_number& account) const {
  if (is_debtor_account(book, account)) return has_invoice_entries_;
  const auto found = entries_by_account_.find(account);
  return found != entries_by_account_.end() && !found->second.empty();
}

bool Journal::has_entries_until(const Book_accounts& book, const Account_or_invoice_number& account,
                                const Simple_date& date) const {
  const auto earliest_on_or_before = [&](const Entry_positions& positions) {
    return !positions.empty() && entries_[positions.front()].date <= date;
  };
  if (is_debtor_account(book, account)) {
    for (auto invoice = entries_by_account_.lower_bound(first_invoice_key()); invoice != entries_by_account_.end();
         ++invoice)
      if (earliest_on_or_before(invoice->second)) return true;
    return false;
  }
  const auto found = entries_by_account_.find(account);
  return found != entries_by_account_.end() && earliest_on_or_before(found->second);
}

Sequence_number Journal::next_sequence_number() const {
  return last_sequence_number_.is_valid() ? last_sequence_number_.next() : Sequence_number(1);
}

void Journal::check_room_for(std::size_t new_entries) const {
  const auto last = static_cast<std::size_t>(last_sequence_number_.value());
  if (new_entries > static_cast<std::size_t>(highest_sequence_number) - last)
    throw std::runtime_error(Message_builder() << "Posteringsjournalen er fuld: sekvensnummeret kan ikke blive højere end "
                                               << highest_sequence_number
                                               << ", så der kan ikke tilføjes flere poster i dette regnskab");
}

void Journal::insert_entry(Journal_entry entry, Source source) {
  const bool posting = entry.is_posting();
  Money new_balance = book_balance_;
  if (posting) {
    // Each date, taken as a run of postings, balances; so must the one that ends here.
    if (entry.date != running_date_ && !book_balance_.is_null()) {
      if (source == Source::file) throw std::runtime_error(unbalanced_date_text(running_date_, book_balance_));
      internal_error_exit((Message_builder() << "Ubalance i posterinsjournal, dato: " << entry.date << ", index "
                                             << entries_.size())
                              .str());
    }
    new_balance += entry.amount;
    running_date_ = entry.date;
  }
  book_balance_ = new_balance;

  const auto position = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(std::move(entry));
  const Journal_entry& added = entries_.back();

  Entry_positions& of_account = entries_by_account_[added.account];
  // Reading sorts each account once at the end; a posting usually belongs at the end anyway.
  if (source == Source::file || of_account.empty() || entries_[of_account.back()].date <= added.date) {
    of_account.push_back(position);
  } else {
    const auto place = std::upper_bound(of_account.begin(), of_account.end(), added.date,
                                        [this](const Simple_date& date, std::uint32_t other) {
                                          return date < entries_[other].date;
                                        });
    of_account.insert(place, position);
  }
  if (added.transaction.is_valid()) {
    const std::int64_t code = number_code(added.transaction);
    // Reading sorts the numbers once at the end; most repeat the one before anyway.
    if (source == Source::file) {
      if (used_number_codes_.empty() || used_number_codes_.back() != code) used_number_codes_.push_back(code);
    } else if (const auto place = std::lower_bound(used_number_codes_.begin(), used_number_codes_.end(), code);
               place == used_number_codes_.end() || *place != code) {
      used_number_codes_.insert(place, code);
    }
  }
  if (posting && added.date > latest_posting_date_) latest_posting_date_ = added.date;
  if (added.account.is_invoice()) has_invoice_entries_ = true;
  last_sequence_number_ = added.sequence_number;
}

Journal read_journal_file(const std::filesystem::path& path, const Chart_of_accounts& chart,
                          const Simple_date& first_day, const Simple_date& last_day, int format_version) {
  Journal journal;
  read_book_file(path, "posteringer", [&](std::istream& input) {
    journal = Journal(input, chart, first_day, last_day, format_version);
  });
  return journal;
}

void write_journal_file(const std::filesystem::path& path, const Journal& journal) {
  logging::log_debug() << "saving journal";
  write_book_file(path, "posteringer", [&](std::ostream& output) { journal.write(output); });
  logging::log_debug() << "journal saved to \"" << path.string() << '"';
}

}  // namespace valnor
