#pragma once
// The rows of a chart of accounts as the chart view and the choice of accounts show them: one
// row per account in number order, with its settings and, in the chart view, its balance.

#include "core/bounded_int.h"
#include "core/row_source.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/chart_of_accounts.h"

#include <vector>

namespace valnor {

class Book;

class Chart_of_accounts_rows : public Row_source {
public:
  // In this order; the balance column only with a book.
  enum Column {
    number_column,           // "konto"
    name_column,             // "navn"
    type_column,             // "type"
    shortcut_column,         // "genvej"
    vat_code_column,         // "moms-" / "kode"
    sum_from_column,         // "sum-" / "fra": sum accounts and the sum check only
    balance_display_column,  // "saldo-" / "visning": "Ja" when the daybook shows the balance
    erst_account_column,     // "ERST-" / "konto"
    balance_column,          // "saldo"
  };

  // Every account of the chart, copied, so the rows stay as they are when the chart changes;
  // a view lists them anew after each change. With a book (which must outlive the rows), the
  // last column is the account's balance in it.
  explicit Chart_of_accounts_rows(const Chart_of_accounts& chart, const Book* balances = nullptr);

  int row_count() const override;
  int column_count() const override;
  Source_cell cell(int row, int column) const override;

  // All the columns in their order, as the chart view and the choice of accounts show and
  // print them; the choice shows those before the balance. The name takes the width the
  // others leave.
  static const std::vector<Source_column>& columns();

  // The account of a row within the count.
  const Account_description& account(int row) const;
  // Where the cursor goes for a focus account: the first row whose account is not below it;
  // -1 for an unset focus or when every account is below it.
  int row_from(Account_number focus) const;

private:
  std::vector<Account_description> accounts_;
  const Book* balances_;
};

}  // namespace valnor
