#pragma once
// A chart of accounts that need not be the book's (a standard chart) as a list to choose
// several accounts from, and the window that asks for them.

#include "core/bounded_int.h"
#include "talvero_engine/ledger/chart_of_accounts_rows.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "ui_toolkit/tables/general_display_table.h"

#include <string>
#include <vector>

namespace valnor {

struct Multi_account_selection_options {
  // Copied by the table.
  const Chart_of_accounts* chart = nullptr;
  // The cursor starts on the first account from it on, else on the first.
  Account_number start;
};

// Every account with its settings, without a balance; whole rows, several at a time.
class Multi_account_selection_table : public General_display_table {
public:
  using Options = Multi_account_selection_options;

  Multi_account_selection_table(int x, int y, int w, int h, const Options& options);
  ~Multi_account_selection_table() override;

  // The accounts of the selected rows, from the top down, of any type.
  std::vector<Account_description> get_result() const;
  // Whether a row is selected.
  bool result_valid();

private:
  Chart_of_accounts_rows rows_;
};

// Runs the window modally over the chart with "Udskriv (ctrl+P)", whose printout carries the
// heading line. Returns the chosen accounts; none when the user cancelled.
std::vector<Account_description> choose_accounts(const std::string& title, const std::string& print_heading,
                                                 const Chart_of_accounts& chart, Account_number start);

}  // namespace valnor
