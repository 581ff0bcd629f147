/*
 * Implements the journal, where every entry passes through insert_entry. It keeps each account's
 * and each invoice's positions ordered by date, their running balances, the used voucher numbers
 * and the overall balance of the posting under way. add and add_comment check room before
 * inserting, so a full journal throws before anything is appended. Balance queries resolve an
 * account through for_each_account_of, which expands a sum account into its posting accounts and
 * turns the debtor control account into all invoices. Entries read from a file may arrive out of
 * date order, so finish_reading must run afterwards to sort them and complete the used-number set.
 */
#include "talvero_engine/book/journal.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/checks.h"
#include "core/environment.h"
#include "core/message_builder.h"
#include "core/timestamps.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/invoice_list.h"

namespace valnor {
namespace {

// Sequence numbers are consecutive and at most six digits, so this many entries fill a
// journal that starts at 1; one that starts higher is full sooner.
constexpr std::int64_t highest_sequence_number = 999999;

std::string daybook_error_text(const std::string& message, int line) {
  if (line == 0) return message;
  return Message_builder() << "Kassekladde linje " << line << ": " << message;
}

// False when the book has no debtor account set, and for any invoice number.
bool is_debtor_account(const Book_accounts& book, const Account_or_invoice_number& account) {
  return book.debtor_account.is_valid() && account.is_account() && account.account_number() == book.debtor_account;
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

void Journal::add(const Posting_check& check, const std::vector<Daybook_entry>& lines,
                  std::vector<Posted_daybook_entry>& posted_daybook_entries) {
  // The check is a std::function, and an empty one cannot be called.
  check_precondition(static_cast<bool>(check), "add", "check");
  // The check runs before any change, so its throw leaves the journal as it was.
  const std::vector<Posting> postings = check(*this);
  // The text bytes of the whole batch are counted first, so room is checked once: either every
  // posting fits or none is inserted.
  std::size_t text_bytes = 0;
  for (const Posting& posting : postings) text_bytes += posting.text.size();
  check_room_for(postings.size(), text_bytes);

  // Taken once, so every posting and posted line of this call carries the same time stamp.
  const std::string author = author_text();
  // Each posting gets the next consecutive sequence number, and Source::program puts it in date
  // order in its account's list at once.
  for (const Posting& posting : postings)
    insert_entry(next_sequence_number(), author, posting.transaction, posting.date, posting.text, posting.account,
                 posting.amount, Source::program);
  posted_daybook_entries.reserve(posted_daybook_entries.size() + lines.size());
  for (const Daybook_entry& line : lines) posted_daybook_entries.push_back(Posted_daybook_entry{line, author});

  // The postings of one call must balance, leaving the running sum of all amounts back at zero.
  check_postcondition(book_balance_.is_null(), "add", "book_balance.is_null()");
}

void Journal::add_comment(const std::string& text, const Transaction_or_invoice_number& number) {
  // An unset number comments on the whole book; a set one must name a voucher already in the
  // journal.
  if (number.is_valid() && !contains_transaction_number(number))
    internal_error_exit("Tilføjelse af kommentar til ikke-eksisterende bilag!");
  check_room_for(1, text.size());
  // With no account and no amount, insert_entry does not treat this as a posting, and files it
  // under the unset account.
  insert_entry(next_sequence_number(), author_text(), number, Simple_date::today(), text, Account_or_invoice_number(),
               Money(), Source::program);
}

void Journal::check_settlement(const Invoice_list& invoices, const Transaction_number& transaction,
                               const Invoice_number& invoice, const Money& amount,
                               Invoice_balances& invoice_balances, int line, std::ostream& warnings) const {
  const Invoice record = invoices.get_by_number(invoice);
  const Account_entries* found = entries_of(Account_or_invoice_number(invoice));
  // An invoice that nothing was posted on yet is not being settled; its first posting is the invoice itself.
  if (found == nullptr) return;

  // The first line on an invoice in this check starts from the journal's balance; later lines
  // continue from what earlier lines left. For example, a balance of 1000 and a line of -600 leave
  // 400 and warn that it is not settled; a next line of -400 starts at 400, reaches 0 and gives no
  // warning.
  const auto known = invoice_balances.find(invoice);
  const Money old_balance = known != invoice_balances.end() ? known->second : found->balance.value();
  const Money new_balance = old_balance + amount;

  const auto warn = [&](std::string_view text) {
    warnings << "kassekladde linje " << line << ", bilag " << transaction << text << invoice << '\n';
  };
  // An invoice (non-negative total) is paid down to zero with negative amounts, and a credit note
  // (negative total) is brought up to zero with positive ones.
  if (record.total.is_not_negative()) {
    // Already zero before this line means the invoice was settled earlier.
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
    // A credit note has no "already settled" case: an old balance of 0 plus a positive amount is
    // reported as too high.
    if (new_balance.is_null())
      ;
    else if (new_balance.is_negative())
      warn(": Posteringen udligner ikke kreditnota ");
    else
      warn(": Beløbet er højere end saldo for kreditnota ");
  }
  // Stored even after a warning, so the next line on the same invoice is judged from this balance.
  invoice_balances[invoice] = new_balance;
}

Transaction_number Journal::last_transaction_number() const {
  // Walks back from the newest entry, skipping entries whose number is unset or is an invoice
  // number.
  for (std::size_t position = entries_.size(); position-- > 0;) {
    const Transaction_or_invoice_number transaction = entries_.transaction(position);
    if (transaction.is_transaction() && transaction.is_valid()) return transaction.transaction_number();
  }
  return {};
}

Simple_date Journal::last_entry_date() const {
  return entries_.empty() ? Simple_date() : entries_.date(entries_.size() - 1);
}

bool Journal::contains_transaction_number(const Transaction_or_invoice_number& number) const {
  return used_numbers_.contains(number);
}

std::set<Transaction_or_invoice_number> Journal::used_numbers() const { return used_numbers_.as_set(); }

Invoice_number Journal::highest_invoice_number() const {
  // With no invoice entries the result is Invoice_number(0).
  std::int64_t highest = 0;
  for (const auto& [number, position] : invoice_positions_) highest = std::max(highest, number);
  return Invoice_number(highest);
}

std::vector<Account_number> Journal::accounts_with_entries() const {
  std::vector<Account_number> accounts;
  // Number 0 holds the comments, which are posted on no account.
  for (std::size_t number = 1; number < account_positions_.size(); ++number)
    if (account_positions_[number] != 0) accounts.emplace_back(static_cast<std::int64_t>(number));
  return accounts;
}

std::vector<Journal_entry> Journal::get_entries(const Book_accounts& book,
                                                const Account_or_invoice_number& account) const {
  const Entry_positions positions = entry_positions(book, account);
  std::vector<Journal_entry> result;
  result.reserve(positions.size());
  for (const std::uint32_t position : positions) result.push_back(entries_[position]);
  return result;
}

Journal::Entry_positions Journal::entry_positions(const Book_accounts& book,
                                                  const Account_or_invoice_number& account) const {
  Entry_positions positions;
  // Each invoice's list is in date order, but the invoices come in no order, so the merged list is
  // sorted again with earlier.
  if (is_debtor_account(book, account)) {
    for_each_invoice([&](const Account_entries& invoice) {
      positions.insert(positions.end(), invoice.positions.begin(), invoice.positions.end());
    });
    std::sort(positions.begin(), positions.end(), [this](std::uint32_t a, std::uint32_t b) { return earlier(a, b); });
  } else if (const Account_entries* found = entries_of(account)) {
    positions = found->positions;
  }
  return positions;
}

template <class Visit>
void Journal::for_each_invoice(Visit visit) const {
  // invoice_positions_ is an unordered_map, hence the lack of order.
  for (const auto& [number, position] : invoice_positions_) visit(accounts_[position]);
}

// The accounts whose entries make up the balance of an account or invoice, each visited with
// its entries (null when it has none) and whether it is the debtor control account, which
// stands for every invoice.
template <class Visit>
void Journal::for_each_account_of(const Book_accounts& book, const Account_or_invoice_number& account,
                                  Visit visit) const {
  // An invoice is visited on its own and never counts as the debtor account.
  if (account.is_invoice()) {
    visit(entries_of(account), false);
    return;
  }
  const Chart_of_accounts::Accounts& accounts = book.chart.account_descriptions();
  const auto found = accounts.find(account.account_number());
  // An unknown number visits nothing, so balance returns its unset zero.
  if (found == accounts.end()) return;
  const Account_description& description = found->second;
  // The debtor account is visited with null entries and debtor true, so callers use all invoices
  // instead. A sum account at 1990 summing from 1000 visits the posting accounts 1000 to 1989.
  if (description.is_posting_account()) {
    const bool debtor = is_debtor_account(book, account);
    visit(debtor ? nullptr : entries_of(account), debtor);
  } else if (description.is_sum_account()) {
    // The range ends below the sum account's own number, so a sum never counts itself.
    for (auto member = accounts.lower_bound(description.sum_from());
         member != accounts.end() && member->first.value() < description.number().value(); ++member)
      if (member->second.is_posting_account()) for_each_account_of(book, Account_or_invoice_number(member->first), visit);
  }
}

Money Journal::balance(const Book_accounts& book, const Account_or_invoice_number& account) const {
  Money sum;
  for_each_account_of(book, account, [&](const Account_entries* entries, bool debtor) {
    // The debtor account adds the total of all invoices; value() throws std::range_error if that
    // total overflowed.
    if (debtor) sum += invoice_total_.value();
    else if (entries != nullptr) sum += entries->balance.value();
  });
  return sum;
}

void Journal::movement_and_balance(const Book_accounts& book, const Account_or_invoice_number& account,
                                   const Simple_date& first_day, const Simple_date& last_day, Money& movement,
                                   Money& balance) const {
  movement = Money();
  balance = Money();
  // Returns false for an entry after last_day, and since lists are in date order the caller stops
  // there. With first_day 1 March and last_day 31 March, an entry on 15 February adds to the
  // balance only, one on 10 March adds to both, and one on 2 April ends the list.
  const auto add = [&](std::uint32_t position) {
    if (entries_.date(position) > last_day) return false;
    const Money& amount = entries_.amount(position);
    balance += amount;
    if (entries_.date(position) >= first_day) movement += amount;
    return true;
  };
  for_each_account_of(book, account, [&](const Account_entries* entries, bool debtor) {
    if (debtor) {
      // Each invoice's list stops on its own, because a late entry on one invoice says nothing
      // about the others.
      for_each_invoice([&](const Account_entries& invoice) {
        for (const std::uint32_t position : invoice.positions)
          if (!add(position)) break;
      });
    } else if (entries != nullptr) {
      // By date: the first entry after the last day ends the account.
      for (const std::uint32_t position : entries->positions)
        if (!add(position)) break;
    }
  });
}

bool Journal::has_entries(const Book_accounts& book, const Account_or_invoice_number& account) const {
  // Set as soon as any invoice entry is inserted.
  if (is_debtor_account(book, account)) return has_invoice_entries_;
  return entries_of(account) != nullptr;
}

bool Journal::has_entries_until(const Book_accounts& book, const Account_or_invoice_number& account,
                                const Simple_date& date) const {
  // front() is the earliest entry because each list is by date once reading has finished. An
  // Account_entries exists only after an entry was added to it, so the list is never empty.
  const auto earliest_on_or_before = [&](const Account_entries& entries) {
    return entries_.date(entries.positions.front()) <= date;
  };
  if (is_debtor_account(book, account)) {
    bool found = false;
    // The || stops testing once one invoice qualifies, but every invoice is still visited.
    for_each_invoice([&](const Account_entries& invoice) { found = found || earliest_on_or_before(invoice); });
    return found;
  }
  const Account_entries* found = entries_of(account);
  return found != nullptr && earliest_on_or_before(*found);
}

Sequence_number Journal::next_sequence_number() const {
  // A new journal starts at 1; otherwise the number is one above the last, so 41 gives 42.
  return last_sequence_number_.is_valid() ? last_sequence_number_.next() : Sequence_number(1);
}

void Journal::check_room_for(std::size_t new_entries, std::size_t text_bytes) const {
  const auto last = static_cast<std::size_t>(last_sequence_number_.value());
  // With last at 999998 there is room for one more entry, so a batch of two throws. Text space in
  // entries_ is limited separately.
  if (new_entries > static_cast<std::size_t>(highest_sequence_number) - last || !entries_.has_room_for_text(text_bytes))
    throw std::runtime_error(Message_builder() << "Posteringsjournalen er fuld: sekvensnummeret kan ikke blive højere end "
                                               << highest_sequence_number
                                               << ", så der kan ikke tilføjes flere poster i dette regnskab");
}

void Journal::Running_sum::add(const Money& amount) {
  // Once overflowed the sum is frozen, so later amounts cannot bring it back into range; only
  // value() reports the failure.
  if (overflowed) return;
  try {
    sum += amount;
  } catch (const std::range_error&) {
    overflowed = true;
  }
}

Money Journal::Running_sum::value() const {
  if (overflowed) detail::throw_amount_too_large();
  return sum;
}

const Journal::Account_entries* Journal::entries_of(const Account_or_invoice_number& account) const {
  // Account positions are stored one higher so that 0 means none: account_positions_[1000] == 3
  // refers to accounts_[2].
  std::uint32_t position = 0;
  if (account.is_invoice()) {
    const auto found = invoice_positions_.find(account.number());
    if (found == invoice_positions_.end()) return nullptr;
    position = found->second;
  } else {
    const auto number = static_cast<std::size_t>(account.number());
    if (number >= account_positions_.size() || account_positions_[number] == 0) return nullptr;
    position = account_positions_[number] - 1;
  }
  return &accounts_[position];
}

Journal::Account_entries& Journal::entries_of_new(const Account_or_invoice_number& account) {
  const auto next = static_cast<std::uint32_t>(accounts_.size());
  std::uint32_t position = next;
  if (account.is_invoice()) {
    // try_emplace keeps an existing invoice's position; only a new invoice gets next.
    position = invoice_positions_.try_emplace(account.number(), next).first->second;
  } else {
    const auto number = static_cast<std::size_t>(account.number());
    // Resizing fills the new slots with 0, which means no entries.
    if (number >= account_positions_.size()) account_positions_.resize(number + 1);
    if (account_positions_[number] == 0) account_positions_[number] = next + 1;
    position = account_positions_[number] - 1;
  }
  // Only when the lookup handed out next is a list actually created, which keeps accounts_ and
  // both indexes in step.
  if (position == next) {
    accounts_.emplace_back();
    // An invoice has a few entries, its own and its settlement: room for them at once.
    if (account.is_invoice()) accounts_.back().positions.reserve(4);
  }
  return accounts_[position];
}

bool Journal::earlier(std::uint32_t a, std::uint32_t b) const {
  // Sequence numbers rise with the position.
  const std::uint32_t date_a = entries_.date_order(a);
  const std::uint32_t date_b = entries_.date_order(b);
  // Equal dates fall back to position, which keeps entries of one date in the order they were
  // added.
  return date_a != date_b ? date_a < date_b : a < b;
}

void Journal::insert_entry(Sequence_number sequence_number, std::string_view time,
                           const Transaction_or_invoice_number& transaction, const Simple_date& date,
                           std::string_view text, const Account_or_invoice_number& account, const Money& amount,
                           Source source) {
  // A comment carries neither an account nor an amount.
  const bool posting = account.is_valid() || amount.is_valid();
  // A comment leaves the balance and running_date_ unchanged, so it may sit between the postings
  // of one date.
  Money new_balance = book_balance_;
  // A posting on a new date may follow only once the earlier date's postings summed to zero. +500
  // and -500 on 3 May let a 4 May posting follow, but +500 alone stops the program.
  if (posting) {
    // Each date, taken as a run of postings, balances; so must the one that ends here. The
    // reader refuses a file that breaks this before it inserts the entry.
    if (date != running_date_ && !book_balance_.is_null())
      internal_error_exit((Message_builder() << "Ubalance i posterinsjournal, dato: " << date << ", index "
                                             << entries_.size())
                              .str());
    new_balance += amount;
    running_date_ = date;
  }
  book_balance_ = new_balance;

  // The index the entry is about to get from append.
  const auto position = static_cast<std::uint32_t>(entries_.size());
  entries_.append(sequence_number, time, transaction, date, text, account, amount);

  // Comments are collected under the unset account, number 0.
  Account_entries& of_account = entries_of_new(account);
  Entry_positions& positions = of_account.positions;
  const std::uint32_t date_order = entries_.date_order(position);
  // A date earlier than the account's latest: from a file it is appended and marked for sorting;
  // from the program it goes after every entry of the same or an earlier date.
  if (date_order < of_account.latest_date) {
    if (source == Source::file) {
      // Sorted once at the end.
      of_account.in_order = false;
      positions.push_back(position);
    } else {
      const auto place = std::upper_bound(positions.begin(), positions.end(), date_order,
                                          [this](std::uint32_t date, std::uint32_t other) {
                                            return date < entries_.date_order(other);
                                          });
      positions.insert(place, position);
    }
  } else {
    // latest_date moves only when the entry is appended in order, so it stays the highest
    // date_order in the list.
    positions.push_back(position);
    of_account.latest_date = date_order;
  }
  of_account.balance.add(amount);
  if (account.is_invoice()) {
    // Kept alongside the invoice's own balance so that the debtor account's balance needs no walk
    // over the invoices.
    invoice_total_.add(amount);
    has_invoice_entries_ = true;
  }

  if (transaction.is_valid()) {
    // Numbers read from a file are appended, and finish_appending puts them in order afterwards.
    if (source == Source::file) used_numbers_.append(transaction);
    else used_numbers_.insert(transaction);
  }
  // Comments do not move the latest posting date.
  if (posting && date > latest_posting_date_) latest_posting_date_ = date;
  last_sequence_number_ = sequence_number;
}

void Journal::finish_reading() {
  // Only the lists marked out of order are sorted, by date and then position.
  for (Account_entries& account : accounts_)
    if (!account.in_order) {
      std::stable_sort(account.positions.begin(), account.positions.end(),
                       [this](std::uint32_t a, std::uint32_t b) { return earlier(a, b); });
      account.in_order = true;
    }
  // Must run before any lookup of used numbers after reading.
  used_numbers_.finish_appending();
}

}  // namespace valnor
