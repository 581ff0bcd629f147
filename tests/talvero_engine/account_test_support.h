#pragma once
// Helpers shared by the tests of accounts, charts of accounts and the standard chart.

#include <sstream>
#include <string>

#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/erst_chart.h"

namespace valnor::testing {

// A valid account with the fields tests usually care about.
inline Account_description account(int number, const std::string& name, Account_type type,
                                   const std::string& shortcut = "", int sum_from = 0) {
  return Account_description(Account_number(number), name, type, shortcut, "", Account_number(sum_from), false,
                             Erst_account_number());
}

// A standard chart in miniature: result rows below 1000, asset rows up to 3000, liability rows
// above; one marked row.
inline const std::string small_erst_text =
    "10;;Salg\n"
    "500;Sum 10-499;Omsætning i alt\n"
    "800;;Øreafrunding/kassedifferencer\n"
    "999;;Renter\n"
    "1000;;AKTIVER\n"
    "1001;;Kasse\n"
    "2999;;Bank\n"
    "3000;;PASSIVER\n"
    "3001;;Gæld\n";

inline Erst_chart small_erst_chart() {
  std::istringstream input(small_erst_text);
  return Erst_chart::read(input);
}

}  // namespace valnor::testing
