#pragma once
// The kinds of view that the main window shows in its client area, one at a time.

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

// "select", "daybook", "vat codes" …; "undefined" for none and any value outside the kinds.
std::string_view now_showing_text(Now_showing_type kind);

}  // namespace valnor
