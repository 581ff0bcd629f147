/*
 * Keeps journal entries in a packed, append-only store: each entry holds its amount, its voucher,
 * account and date as 32-bit codes, and the end offset of its text in one shared string. Times are
 * stored once per run of consecutive entries with the same time. Sequence numbers are not stored;
 * they are counted up from the first one. drawn_widths caches measured widths for up to two fonts
 * and measures only the entries appended since its last call.
 */
#include "talvero_engine/book/journal_entries.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/checks.h"
#include "core/row_source.h"
#include "core/text_measure.h"

namespace valnor {

namespace {

// A voucher or account number in 32 bits: the invoice kind in the top bit, below it the number,
// 0 when unset. Every number fits: the largest is a transaction number below 2^27.
constexpr std::uint32_t invoice_kind = 0x8000'0000u;

// Sets the top bit for an invoice and ORs in the number; invoice 5 becomes 0x8000'0005, and
// account 5 stays 5.
template <class Number>
std::uint32_t code_of(const Number& number) {
  return (number.is_invoice() ? invoice_kind : 0) | static_cast<std::uint32_t>(number.number());
}

// Masks off the kind bit and rebuilds the number, as an Invoice_number when that bit was set and
// as Other otherwise.
template <class Number, class Other>
Number number_of(std::uint32_t code) {
  const std::int64_t value = code & ~invoice_kind;
  return (code & invoice_kind) != 0 ? Number(Invoice_number(value)) : Number(Other(value));
}

// Reverses date_order: the day is in the low five bits, the month in the next four, and the year
// from bit 9 up.
Simple_date date_of(std::uint32_t code) {
  if (code == 0) return {};
  return Simple_date(static_cast<int>(code / 512), static_cast<int>(code / 32 % 16), static_cast<int>(code % 32));
}

}  // namespace

// YYYY, MM and DD in bits of their own; 0 is no date.
std::uint32_t Journal_entries::date_order(const Simple_date& date) {
  // A month of at most 12 fits in 4 bits and a day of at most 31 fits in 5, so the fields never
  // overlap, and comparing two codes compares year, then month, then day.
  return static_cast<std::uint32_t>(date.year() * 512 + date.month() * 32 + date.day());
}

Journal_entry Journal_entries::operator[](std::size_t position) const {
  Journal_entry result;
  result.sequence_number = sequence_number(position);
  result.time = time(position);
  result.transaction = transaction(position);
  result.date = date(position);
  result.text = text(position);
  result.account = account(position);
  result.amount = amount(position);
  return result;
}

Simple_date Journal_entries::date(std::size_t position) const { return date_of(entries_[position].date); }

Transaction_or_invoice_number Journal_entries::transaction(std::size_t position) const {
  return number_of<Transaction_or_invoice_number, Transaction_number>(entries_[position].transaction);
}

Account_or_invoice_number Journal_entries::account(std::size_t position) const {
  return number_of<Account_or_invoice_number, Account_number>(entries_[position].account);
}

std::string_view Journal_entries::time(std::size_t position) const { return authors_[run_of(position)].text; }

// upper_bound finds the first run that starts after position, so the run before it holds position.
// The first append opens a run at 0, so for any stored position that earlier run exists.
std::size_t Journal_entries::run_of(std::size_t position) const {
  const auto after = std::upper_bound(authors_.begin(), authors_.end(), position,
                                      [](std::size_t p, const Author_run& run) { return p < run.first; });
  return static_cast<std::size_t>(std::prev(after) - authors_.begin());
}

Journal_entries::Drawn_widths& Journal_entries::drawn_widths(Text_measure& measure) const {
  // The current font takes slot 0; the previous slot 0 moves to slot 1, so switching between two
  // fonts keeps both measurements.
  if (const std::string font = measure.font(); font != drawn_[0].font) {
    std::swap(drawn_[0], drawn_[1]);
    if (font != drawn_[0].font) drawn_[0] = Drawn_widths{font};
  }
  Drawn_widths& drawn = drawn_[0];
  // Starts at texts_measured, so only entries appended since the last call are measured.
  for (; drawn.texts_measured < entries_.size(); ++drawn.texts_measured) {
    const double width = measure.width(text(drawn.texts_measured));
    // Only a strictly wider text replaces the widest, so on a tie the earliest entry is kept.
    if (width <= drawn.text_width) continue;
    drawn.widest_text = drawn.texts_measured;
    drawn.text_width = width;
  }
  for (; drawn.times_measured < authors_.size(); ++drawn.times_measured) {
    const double width = measure.width(authors_[drawn.times_measured].text);
    if (width <= drawn.time_width) continue;
    drawn.widest_time = drawn.times_measured;
    drawn.time_width = width;
  }
  return drawn;
}

std::string_view Journal_entries::widest_drawn_text(Text_measure& measure) const {
  // With no entries, widest_text would still be 0 and text(0) would read past the end.
  if (empty()) return {};
  return text(drawn_widths(measure).widest_text);
}

std::string_view Journal_entries::widest_drawn_time(Text_measure& measure) const {
  if (empty()) return {};
  return authors_[drawn_widths(measure).widest_time].text;
}

std::string Journal_entries::widest_drawn_time(std::span<const std::uint32_t> positions, Text_measure& measure) const {
  Widest_text widest(measure);
  // authors_.size() means no run yet. While the positions stay inside the current run, the run
  // lookup and the add are skipped.
  std::size_t run = authors_.size();
  for (const std::uint32_t position : positions) {
    const bool in_run = run < authors_.size() && authors_[run].first <= position &&
                        (run + 1 == authors_.size() || position < authors_[run + 1].first);
    if (in_run) continue;
    run = run_of(position);
    widest.add(authors_[run].text);
  }
  return widest.text();
}

// Keeps the highest transaction number and the highest invoice number apart and returns the longer
// of their texts. The date comes from the first position, and the sequence number from the largest
// position.
Journal_entries::Number_texts Journal_entries::longest_number_texts(std::span<const std::uint32_t> positions) const {
  if (positions.empty()) return {};
  Transaction_or_invoice_number highest_transaction;
  Transaction_or_invoice_number highest_invoice;
  std::uint32_t last = 0;
  for (const std::uint32_t position : positions) {
    last = std::max(last, position);
    const Transaction_or_invoice_number voucher = transaction(position);
    Transaction_or_invoice_number& highest = voucher.is_invoice() ? highest_invoice : highest_transaction;
    if (voucher.is_valid() && (!highest.is_valid() || voucher.number() > highest.number())) highest = voucher;
  }
  Longest_text voucher;
  for (const Transaction_or_invoice_number& number : {highest_transaction, highest_invoice})
    if (number.is_valid()) voucher.add(number.to_text());
  return {voucher.text(), date(positions.front()).to_iso_text(), sequence_number(last).to_text()};
}

std::string_view Journal_entries::text(std::size_t position) const {
  // Each entry's text runs from the previous entry's end to its own; texts "ab" and "cde" give
  // ends 2 and 5, so text(1) is substr(2, 3).
  const std::size_t begin = position == 0 ? 0 : entries_[position - 1].text_end;
  return std::string_view(texts_).substr(begin, entries_[position].text_end - begin);
}

void Journal_entries::append(Sequence_number sequence_number, std::string_view time,
                             const Transaction_or_invoice_number& transaction, const Simple_date& date,
                             std::string_view text, const Account_or_invoice_number& account, const Money& amount) {
  // The first append fixes the base, and every later sequence number must be exactly the next one,
  // since sequence numbers are derived from positions.
  if (entries_.empty()) first_sequence_number_ = sequence_number.value();
  check_precondition(sequence_number.value() == first_sequence_number_ + static_cast<std::int64_t>(entries_.size()),
                     "Journal_entries::append", "sequence_number follows the last one");
  check_precondition(has_room_for_text(text.size()), "Journal_entries::append", "has_room_for_text(text.size())");
  // A new run opens only when the time differs from the last one.
  if (authors_.empty() || authors_.back().text != time)
    authors_.push_back(Author_run{static_cast<std::uint32_t>(entries_.size()), std::string(time)});
  // The text is appended first, so the stored text_end is the string size after this entry's text.
  texts_.append(text);
  entries_.push_back(Stored_entry{amount, code_of(transaction), code_of(account), date_order(date),
                                  static_cast<std::uint32_t>(texts_.size())});
  amount_extremes_.add(amount);
}

void Journal_entries::reserve(std::size_t entries, std::size_t text_bytes) {
  entries_.reserve(entries_.size() + entries);
  texts_.reserve(texts_.size() + text_bytes);
}

bool Journal_entries::has_room_for_text(std::size_t bytes) const {
  // Written as a subtraction so that the sum cannot overflow; text_end must fit in 32 bits.
  return bytes <= std::numeric_limits<std::uint32_t>::max() - texts_.size();
}

}  // namespace valnor
