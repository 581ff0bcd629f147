#pragma once
// Helpers shared by the tests of accounts, charts of accounts and the standard chart.

#include <string>

#include "talvero_engine/records/account_description.h"

namespace valnor::testing {

// A valid account with the fields tests usually care about.
inline Account_description account(int number, const std::string& name, Account_type type,
                                   const std::string& shortcut = "", int sum_from = 0) {
  return Account_description(Account_number(number), name, type, shortcut, "", Account_number(sum_from), false,
                             Erst_account_number());
}

}  // namespace valnor::testing
