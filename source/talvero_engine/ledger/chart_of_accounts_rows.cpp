/*
 * Presents a copied chart of accounts as a table. The constructor copies each account description
 * in the chart's order, and cell() formats one field per column on demand. The balance column
 * exists only when a Book pointer was given, and that book is asked for the balance each time the
 * cell is read. columns() is one shared list of all nine columns, and column_count() decides how
 * many of them apply.
 */
#include "talvero_engine/ledger/chart_of_accounts_rows.h"

#include "core/checks.h"
#include "core/money.h"
#include "talvero_engine/book/book.h"

#include <algorithm>

namespace valnor {

Chart_of_accounts_rows::Chart_of_accounts_rows(const Chart_of_accounts& chart, const Book* balances)
    : balances_(balances) {
  accounts_.reserve(chart.account_descriptions().size());
  for (const auto& [number, account] : chart.account_descriptions()) accounts_.push_back(account);
}

int Chart_of_accounts_rows::row_count() const { return static_cast<int>(accounts_.size()); }

// balance_column is the last enumerator, so there are eight columns without a book and nine with
// one.
int Chart_of_accounts_rows::column_count() const { return balances_ ? balance_column + 1 : balance_column; }

Source_cell Chart_of_accounts_rows::cell(int row, int column) const {
  // Only the column is checked here; account(row) checks the row.
  check_precondition(0 <= column && column < column_count(), "Chart_of_accounts_rows::cell",
                     "0 <= column && column < column_count()");
  const Account_description& a = account(row);
  switch (column) {
    case number_column:
      return {a.number().to_text(), Cell_alignment::right};
    case name_column:
      return {a.name()};
    case type_column:
      return {account_type_text(a.type(), true)};
    case shortcut_column:
      return {a.shortcut()};
    case vat_code_column:
      return {a.vat_code()};
    case sum_from_column:
      // Accounts that are not sum accounts leave this cell empty.
      return {a.is_sum_account() ? a.sum_from().to_text() : "", Cell_alignment::right};
    case balance_display_column:
      return {a.show_balance() ? "Ja" : "", Cell_alignment::centre};
    case erst_account_column:
      return {a.erst_account_number().to_text(), Cell_alignment::right};
    default:
      // Reached only for balance_column. column_count() allows it only when balances_ is set, so
      // the pointer is non-null here.
      return {balances_->get_balance(Account_or_invoice_number(a.number())).to_signed_text(), Cell_alignment::right};
  }
}

const std::vector<Source_column>& Chart_of_accounts_rows::columns() {
  // Built once on first use and shared by every caller. The balance column's width is one more
  // than longest_amount_chars().
  static const std::vector<Source_column> named = {
      {"", "konto", Cell_alignment::right, 9},
      {"", "navn", Cell_alignment::left, -25},
      {"", "type", Cell_alignment::left, 16},
      {"", "genvej", Cell_alignment::left, 8},
      {"moms-", "kode", Cell_alignment::left, 5},
      {"sum-", "fra", Cell_alignment::right, 9},
      {"saldo-", "visning", Cell_alignment::centre, 7},
      {"ERST-", "konto", Cell_alignment::right, 9},
      {"", "saldo", Cell_alignment::right, longest_amount_chars() + 1},
  };
  return named;
}

const Account_description& Chart_of_accounts_rows::account(int row) const {
  check_precondition(0 <= row && row < row_count(), "Chart_of_accounts_rows::account", "0 <= row && row < row_count()");
  return accounts_[static_cast<std::size_t>(row)];
}

int Chart_of_accounts_rows::row_from(Account_number focus) const {
  if (!focus.is_valid()) return -1;
  // A linear search over the number-ordered copy. Example: accounts 1000 and 1200 with focus 1100
  // give row 1; focus 1300 gives -1.
  const auto found = std::find_if(accounts_.begin(), accounts_.end(),
                                  [&](const Account_description& a) { return focus <= a.number(); });
  return found == accounts_.end() ? -1 : static_cast<int>(found - accounts_.begin());
}

}  // namespace valnor
