#pragma once
// The allowances that the user may switch on for the running program, to get past a rule of
// the posting check or of the chart editor once. They are never stored: every start begins
// with all of them off.

#include <cstddef>

#include "core/checks.h"

namespace valnor {

struct Temporary_settings {
  // A later posting on a transaction number that the journal already holds.
  bool allow_reused_transaction_number = false;
  // A posting on the first or the last day of the period.
  bool allow_first_or_last_day = false;
  // Postings in a closed book and changes of its chart of accounts.
  bool allow_closed_book_changes = false;
  // A voucher dated further back than the voucher age limit.
  bool allow_old_vouchers = false;
  // A new type for an existing account.
  bool allow_account_type_change = false;

  static constexpr std::size_t size = 5;

  // The allowances by position, in the order above: the settings dialogue lists them so.
  bool& operator[](std::size_t position) {
    check_precondition(position < size, "Temporary_settings::operator[]", "position < size");
    switch (position) {
      case 0: return allow_reused_transaction_number;
      case 1: return allow_first_or_last_day;
      case 2: return allow_closed_book_changes;
      case 3: return allow_old_vouchers;
      default: return allow_account_type_change;
    }
  }
  bool operator[](std::size_t position) const { return (*const_cast<Temporary_settings*>(this))[position]; }
};

}  // namespace valnor
