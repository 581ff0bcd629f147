/*
 * Works out the voucher number and date the daybook proposes, from the line above or else from the
 * journal. It also steps numbers and dates for F5 and shift+F5 and gives unset or nothing when a
 * step leaves the range.
 */
#include "talvero_engine/daybook/daybook_proposals.h"

#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/book/book.h"

namespace valnor {

Transaction_number next_free_transaction_number(const Journal& journal, Transaction_number number) {
  // Each number the journal already holds moves the search one up; once next() gives an unset
  // number, the loop ends.
  while (number.is_valid() && journal.contains_transaction_number(Transaction_or_invoice_number(number)))
    number = number.next();
  return number;
}

New_line_proposal propose_new_line(const Book& book, Transaction_number above_number, Simple_date above_date,
                                   bool in_balance) {
  const Journal& journal = book.journal();
  New_line_proposal proposal{journal.last_transaction_number(), journal.latest_posting_date()};
  if (!proposal.date.is_valid()) proposal.date = book.start_date();
  if (above_number.is_valid()) proposal.number = above_number;
  if (above_date.is_valid()) proposal.date = above_date;
  // This test comes after the overrides. With no voucher in the journal and an unset above_number
  // the result is 1, whatever in_balance is.
  if (!proposal.number.is_valid())
    proposal.number = Transaction_number(1);
  else if (in_balance)
    proposal.number = next_free_transaction_number(journal, proposal.number.next());
  return proposal;
}

Transaction_number stepped_transaction_number(Transaction_number number, int step) {
  return number.is_valid() ? Transaction_number(number.value() + step) : Transaction_number();
}

std::optional<Simple_date> stepped_date(Simple_date date, int days) {
  if (!date.is_valid()) return std::nullopt;
  try {
    date.shift_days(days);
  } catch (const Simple_date::bad_date&) {
    return std::nullopt;
  }
  return date;
}

}  // namespace valnor
