#pragma once
// The chart of accounts as a list to pick from: every account in number order, with the
// columns the style asks for, and the caller's account variable following the cursor.

#include "core/bounded_int.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "ui_toolkit/selection/selection_table_base.h"

namespace valnor {

class Book;

enum class Account_selection_style {
  // Five columns; only income, expense, asset and liability accounts can be chosen.
  select_postable_account = 0,
  // Eight columns; any account.
  select_any_account = 1,
  // Nine columns, the last the account's balance in the book; any account.
  select_any_account_with_balance = 2,
};

struct Account_selection_options {
  // Not owned; must outlive the table.
  const Chart_of_accounts* chart = nullptr;
  Account_selection_style style = Account_selection_style::select_postable_account;
  // When set, the cursor starts on the first account from it on.
  Account_number highlight{};
  // When given, read as the start (without a highlight) and kept equal to the cursor row's
  // account while the table is used, even when the window is cancelled. Must outlive the
  // table.
  Account_number* focus_account = nullptr;
  // Whose balances the balance column shows; required for that style only.
  const Book* bookptr = nullptr;
};

class Account_selection_table_base : public Selection_table_base {
public:
  using Style = Account_selection_style;

  // A style with balances and no book is a broken contract.
  Account_selection_table_base(int x, int y, int w, int h, const Account_selection_options& options,
                               Expanding_input_table::Style table_style);

  // Lists the chart anew, with the cursor on the first account from the highlight on, or else
  // from the focus account on.
  void populate(Account_number highlight);

  // Sum and text accounts, which cannot take postings, stand apart in the postable style: a
  // text account shows only its name, a sum account nothing.
  void draw_non_edit_cell(int row, int column, int x, int y, int w, int h) override;
  void cursor_moved(int row, int column) override;

protected:
  const Chart_of_accounts& chart() const { return *chart_; }
  Style selection_style() const { return style_; }
  Account_number focus_account() const { return *focus_account_; }
  // The account of the row, as its number cell names it.
  Account_description account_in_row(int row) const;

private:
  const Chart_of_accounts* chart_;
  const Book* book_;
  Style style_;
  Account_number own_focus_account_;
  Account_number* focus_account_;
};

}  // namespace valnor
