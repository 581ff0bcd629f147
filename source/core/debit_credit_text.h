#pragma once
// The amount texts of the daybook's balance lines and of the running balances of simulated
// entries: a debit balance reads "D 1.234,56", a credit balance "K 1.234,56".

#include "core/money.h"

#include <string>

namespace valnor {

// "D " for an amount above zero, "K " below zero, nothing for zero, then the amount without
// its sign in Danish grouping: a valid zero reads "0,00", an amount that is not valid "".
std::string debit_credit_prefix(const Money& amount);
inline std::string debit_credit_text(const Money& amount) { return debit_credit_prefix(amount); }

}  // namespace valnor
