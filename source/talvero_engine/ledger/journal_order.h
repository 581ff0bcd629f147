#pragma once
// The five orders of the journal view, their texts, and the strict order each puts the
// journal's entries in.

#include "core/bounded_int.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/book/journal_entry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace valnor {

enum class Journal_order {
  // As posted: by sequence number.
  posting_order = 0,
  date_order = 1,
  // Every transaction number before every invoice number, each kind by its number.
  voucher_order = 2,
  // By the amount without its sign, the smaller first; an entry without an amount first of all.
  amount_order = 3,
  // Every account before every invoice, each kind by its number.
  account_order = 4,
};

// As the view's order selector lists them.
inline constexpr std::array<Journal_order, 5> listed_journal_orders = {
    Journal_order::voucher_order, Journal_order::posting_order, Journal_order::date_order,
    Journal_order::amount_order, Journal_order::account_order};

// "bilagsorden", "posteringsorden", "datoorden", "efter beløb", "efter kontonummer".
std::string list_text(Journal_order order);
// As the list, but "ordnet efter beløb" and "ordnet efter konto- og fakturanummer".
std::string title_text(Journal_order order);

// Whether a comes before b. Every order but the posting order ends with the earlier date and,
// on the same date, the lower sequence number, so every order is total.
bool journal_order_less(Journal_order order, const Journal_entry& a, const Journal_entry& b);

// The positions of all the journal's entries in the order.
std::vector<std::uint32_t> sorted_positions(const Journal& journal, Journal_order order);

}  // namespace valnor
