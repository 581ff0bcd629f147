/*
 * Makes journal entries from postings and orders them for account sheets.
 */
#include "talvero_engine/book/journal_entry.h"

#include <utility>

namespace valnor {

Journal_entry::Journal_entry(Sequence_number sequence_number, std::string time, Posting posting)
    : sequence_number(sequence_number),
      time(std::move(time)),
      transaction(std::move(posting.transaction)),
      date(posting.date),
      text(std::move(posting.text)),
      account(std::move(posting.account)),
      amount(posting.amount) {}

bool operator<(const Journal_entry& a, const Journal_entry& b) {
  if (a.date != b.date) return a.date < b.date;
  // Ties on date fall to the sequence number, so entries of one day keep their journal order.
  return a.sequence_number.value() < b.sequence_number.value();
}

}  // namespace valnor
