#pragma once
// The entries of a posting journal as the journal keeps them: small, so that a book of
// hundreds of thousands of entries opens fast and in little memory, and handed out as
// Journal_entry values.

#include "core/account_or_invoice_number.h"
#include "core/amount_extremes.h"
#include "core/bounded_int.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/book/journal_entry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {

class Text_measure;

// Numbers and dates are kept as plain integers and the amount as it is, 32 bytes an entry;
// the texts lie end to end in one block, and an author text once for each run of entries that
// share it, as the entries of one posting do. An entry's sequence number is the first entry's
// plus its position.
class Journal_entries {
public:
  // Walks the entries in their order, making each one as it is reached.
  class const_iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Journal_entry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Journal_entry;

    const_iterator() = default;
    const_iterator(const Journal_entries* entries, std::size_t position) : entries_(entries), position_(position) {}

    Journal_entry operator*() const { return (*entries_)[position_]; }
    const_iterator& operator++() {
      ++position_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++position_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.position_ == b.position_; }

  private:
    const Journal_entries* entries_ = nullptr;
    std::size_t position_ = 0;
  };

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  Journal_entry operator[](std::size_t position) const;
  Journal_entry back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // What the journal's queries read of an entry, without making all of it.
  Sequence_number sequence_number(std::size_t position) const {
    return Sequence_number(first_sequence_number_ + static_cast<std::int64_t>(position));
  }
  Simple_date date(std::size_t position) const;
  // The date as an integer that orders as the dates do.
  std::uint32_t date_order(std::size_t position) const { return entries_[position].date; }
  static std::uint32_t date_order(const Simple_date& date);
  const Money& amount(std::size_t position) const { return entries_[position].amount; }
  // The largest and the smallest amount of all entries, kept as they are appended: they do
  // not depend on any order the entries are shown in.
  const Amount_extremes& amount_extremes() const { return amount_extremes_; }
  // The widest text and the widest posting stamp of all entries as the measure draws them.
  // What was measured is kept for the measure's font, so that the next call measures only the
  // entries appended since: a view shown again, or after a posting, measures no text twice.
  // Views that last until the next entry is appended; not for two threads at once.
  std::string_view widest_drawn_text(Text_measure& measure) const;
  std::string_view widest_drawn_time(Text_measure& measure) const;
  // The widest posting stamp of the entries at the positions, each stamp measured once while
  // the positions that share it follow each other, as the positions of a day's posting do.
  std::string widest_drawn_time(std::span<const std::uint32_t> positions, Text_measure& measure) const;
  // The longest texts of the voucher numbers, the dates and the sequence numbers of the entries
  // at the positions, found without making a text of each: the highest number of each kind has
  // the most digits. Empty for no positions.
  struct Number_texts {
    std::string voucher;
    std::string date;
    std::string sequence_number;
  };
  Number_texts longest_number_texts(std::span<const std::uint32_t> positions) const;
  Transaction_or_invoice_number transaction(std::size_t position) const;
  Account_or_invoice_number account(std::size_t position) const;
  // Views that last until the next entry is appended.
  std::string_view time(std::size_t position) const;
  std::string_view text(std::size_t position) const;

  // Appends an entry, whose sequence number must follow the last one's; the first entry may
  // have any. Takes what it keeps from the texts, so they may be views into anything.
  void append(Sequence_number sequence_number, std::string_view time, const Transaction_or_invoice_number& transaction,
              const Simple_date& date, std::string_view text, const Account_or_invoice_number& account,
              const Money& amount);

  // Makes room for that many more entries with that many bytes of text between them, so that
  // a journal read from its file is not copied while it grows.
  void reserve(std::size_t entries, std::size_t text_bytes);

  // Whether that many more bytes of text can still be kept.
  bool has_room_for_text(std::size_t bytes) const;
  // The bytes of all texts together.
  std::size_t text_bytes() const { return texts_.size(); }

private:
  struct Stored_entry {
    Money amount;
    // Numbers with their kind in the top bit and 0 when unset; see journal_entries.cpp.
    std::uint32_t transaction;
    std::uint32_t account;
    std::uint32_t date;
    // The text runs from the end of the previous entry's text to here.
    std::uint32_t text_end;
  };

  // The author text of the entries from first on, up to the next run.
  struct Author_run {
    std::uint32_t first;
    std::string text;
  };

  // What widest_drawn_text and widest_drawn_time found, in the font they measured in: the
  // widest of the texts of the first entries and of the first runs' stamps.
  struct Drawn_widths {
    std::string font;
    std::size_t texts_measured = 0;
    std::size_t widest_text = 0;
    double text_width = -1.0;
    std::size_t times_measured = 0;
    std::size_t widest_time = 0;
    double time_width = -1.0;
  };

  // The run whose stamp the entry carries.
  std::size_t run_of(std::size_t position) const;
  // The widths measured so far, in the measure's font. The screen's font and a printout's
  // count of characters are asked by turns, so the two fonts asked last each keep theirs.
  Drawn_widths& drawn_widths(Text_measure& measure) const;

  std::int64_t first_sequence_number_ = 0;
  std::vector<Stored_entry> entries_;
  std::string texts_;
  std::vector<Author_run> authors_;
  Amount_extremes amount_extremes_;
  // The font asked last first.
  mutable std::array<Drawn_widths, 2> drawn_;
};

}  // namespace valnor
