/*
 * Turns each journal order into a three-part key and sorts by that key. key_of builds the key from
 * an entry's fields, and journal_order_less compares two entries by it. sorted_positions sorts the
 * journal's positions with the same keys, making each key only once. For the posting order it
 * skips the sort.
 */
#include "talvero_engine/ledger/journal_order.h"

#include "talvero_engine/book/journal_entries.h"

#include <algorithm>
#include <compare>
#include <numeric>

namespace valnor {

namespace {

// What an order compares, from the most to the least significant: its own key, then the date
// and the sequence number (the posting order leaves the first two alike).
struct Order_key {
  std::int64_t first = 0;
  std::uint32_t date = 0;
  std::uint32_t sequence = 0;

  // The defaulted <=> compares the members in declaration order, so first decides before date and
  // date decides before sequence.
  friend std::strong_ordering operator<=>(const Order_key&, const Order_key&) = default;
};

// A number of the field's own kind before an invoice number; an unset one (0) first of all.
template <class Number>
std::int64_t number_key(const Number& number) {
  // Bit 40 lifts invoice numbers above numbers of the field's own kind while those stay below
  // 2^40. For example, account 1000 keys to 1000, and invoice 5 keys to 1099511627776 + 5 =
  // 1099511627781.
  constexpr std::int64_t invoice_kind = std::int64_t{1} << 40;
  return (number.is_invoice() ? invoice_kind : 0) + number.number();
}

// The date as Journal_entries::date_order gives it.
Order_key key_of(Journal_order order, const Transaction_or_invoice_number& transaction,
                 const Account_or_invoice_number& account, const Money& amount, std::uint32_t date,
                 Sequence_number sequence_number) {
  // Every order starts from the date and the sequence number as tie-breakers. The cases below only
  // clear the date or fill first.
  Order_key key{0, date, static_cast<std::uint32_t>(sequence_number.value())};
  switch (order) {
    case Journal_order::posting_order:
      // With first and date both 0, only the sequence number is compared.
      key.date = 0;
      break;
    case Journal_order::date_order:
      break;
    case Journal_order::voucher_order:
      key.first = number_key(transaction);
      break;
    case Journal_order::amount_order:
      // An invalid amount gets -1, which is below any absolute value, so such an entry sorts
      // first.
      key.first = amount.is_valid() ? amount.absolute_value().amount() : -1;
      break;
    case Journal_order::account_order:
      key.first = number_key(account);
      break;
  }
  return key;
}

}  // namespace

std::string list_text(Journal_order order) {
  switch (order) {
    case Journal_order::posting_order:
      return "posteringsorden";
    case Journal_order::date_order:
      return "datoorden";
    case Journal_order::voucher_order:
      return "bilagsorden";
    case Journal_order::amount_order:
      return "efter beløb";
    case Journal_order::account_order:
      return "efter kontonummer";
  }
  // Reached only for a value outside the enumerators, which gives an empty text.
  return {};
}

std::string title_text(Journal_order order) {
  switch (order) {
    case Journal_order::amount_order:
      return "ordnet efter beløb";
    case Journal_order::account_order:
      return "ordnet efter konto- og fakturanummer";
    // The other three orders use their list text as their title.
    default:
      return list_text(order);
  }
}

bool journal_order_less(Journal_order order, const Journal_entry& a, const Journal_entry& b) {
  return key_of(order, a.transaction, a.account, a.amount, Journal_entries::date_order(a.date), a.sequence_number) <
         key_of(order, b.transaction, b.account, b.amount, Journal_entries::date_order(b.date), b.sequence_number);
}

std::vector<std::uint32_t> sorted_positions(const Journal& journal, Journal_order order) {
  const Journal_entries& entries = journal.entries();
  std::vector<std::uint32_t> positions(entries.size());
  std::iota(positions.begin(), positions.end(), std::uint32_t{0});
  // The posting order returns the positions unsorted, as 0, 1, 2, and so on.
  if (order == Journal_order::posting_order) return positions;

  // The keys are made once, not at every comparison.
  struct Keyed {
    Order_key key;
    std::uint32_t position;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(positions.size());
  for (const std::uint32_t p : positions)
    keyed.push_back({key_of(order, entries.transaction(p), entries.account(p), entries.amount(p), entries.date_order(p),
                            entries.sequence_number(p)),
                     p});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  // Writes the sorted positions back over the identity sequence and reuses its storage.
  for (std::size_t i = 0; i < keyed.size(); ++i) positions[i] = keyed[i].position;
  return positions;
}

}  // namespace valnor
