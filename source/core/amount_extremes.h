#pragma once
// The largest and the smallest of a column's amounts, whose texts are the longest the column
// shows: a table sizes the column by them without writing every amount.

#include "core/money.h"

#include <string>

namespace valnor {

class Amount_extremes {
public:
  // An amount that is not valid shows as nothing and changes nothing.
  void add(const Money& amount);

  // The longest text of the amounts in a debit column (zero or more, without sign), in a
  // credit column (the negative ones, without sign) and with their signs; empty when the
  // column shows none of them.
  std::string widest_debit_text() const;
  std::string widest_credit_text() const;
  std::string widest_signed_text() const;

private:
  Money lowest_;
  Money highest_;
};

}  // namespace valnor
