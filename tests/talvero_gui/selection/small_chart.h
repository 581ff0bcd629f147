#pragma once
// A small chart of accounts for the selection tests.

#include "talvero_engine/records/chart_of_accounts.h"

namespace valnor::testing {

// A heading, two asset accounts, their sum, an income and an expense account.
inline Chart_of_accounts small_chart() {
  Chart_of_accounts chart;
  const auto add = [&](int number, const char* name, Account_type type, const char* shortcut, const char* vat,
                       int sum_from, bool show_balance) {
    chart.add_account(Account_description(Account_number(number), name, type, shortcut, vat, Account_number(sum_from),
                                          show_balance, Erst_account_number()));
  };
  add(1, "Status", Account_type::text, "", "", 0, false);
  add(1000, "Kasse", Account_type::asset, "k", "", 0, true);
  add(1100, "Bank", Account_type::asset, "", "", 0, false);
  add(1900, "Aktiver i alt", Account_type::asset_sum, "", "", 1000, false);
  add(2000, "Salg", Account_type::income, "", "S25", 0, false);
  add(2100, "Husleje", Account_type::expense, "", "K25", 0, false);
  return chart;
}

}  // namespace valnor::testing
