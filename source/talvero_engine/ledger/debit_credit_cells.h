#pragma once
// An amount as the two cells of a debit column and a credit column.

#include "core/money.h"

#include <string>

namespace valnor {

struct Debit_credit_cells {
  std::string debit;
  std::string credit;
};

// A positive amount under debit and a negative one, without its sign, under credit. A zero
// goes where the caller says ("0,00"); an amount that is not valid leaves both empty.
Debit_credit_cells debit_credit_cells(const Money& amount, bool zero_as_debit = true);

}  // namespace valnor
