#pragma once
// The kinds of view that the main window shows in its client area, one at a time.

#include <array>
#include <string_view>

namespace valnor {

// The values are those of the log lines and of the previous-view memory; none is an empty
// client area.
enum class Now_showing_type {
  none = 0,
  select = 1,
  metadata = 2,
  daybook = 3,
  layout = 4,
  journal = 5,
  account = 6,
  vat_codes = 7,
  balance = 8,
  transaction_numbers = 9,
  vouchers = 10,
  customers = 11,
  customer_account_sheet = 12,
  products = 13,
  invoices = 14,
};

// The views of an open book, each of which a view library builds: every kind but none and
// the book list.
inline constexpr std::array<Now_showing_type, 13> book_view_kinds = {
    Now_showing_type::metadata,    Now_showing_type::daybook,  Now_showing_type::layout,
    Now_showing_type::journal,     Now_showing_type::account,  Now_showing_type::vat_codes,
    Now_showing_type::balance,     Now_showing_type::transaction_numbers, Now_showing_type::vouchers,
    Now_showing_type::customers,   Now_showing_type::customer_account_sheet, Now_showing_type::products,
    Now_showing_type::invoices,
};

// "select", "daybook", "vat codes" …; "undefined" for none and any value outside the kinds.
std::string_view now_showing_text(Now_showing_type kind);

}  // namespace valnor
