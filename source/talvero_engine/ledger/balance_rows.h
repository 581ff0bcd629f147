#pragma once
// The rows of the result-and-balance view: the chart of accounts in number order with each
// account's movement in a period and its balance at the period's end, sums and headings
// between them, as the view's options ask.

#include "core/bounded_int.h"
#include "core/row_source.h"
#include "core/simple_date.h"
#include "talvero_engine/ledger/period_balances.h"

#include <string>
#include <vector>

namespace valnor {

class Journal;
struct Book_accounts;

// What the view lets the user choose. Each flag is one of its boxes; the defaults are those of
// a newly opened book, whose period the view fills in.
struct Balance_options {
  // "Blank linje efter sumkonti"
  bool blank_line_after_sum_accounts = true;
  // "Vis alle konti - også konti uden posteringer"
  bool show_all_accounts = false;
  // "Vis ikke tekst- og sumkonti"
  bool hide_text_and_sum_accounts = false;
  // "Vis bevægelse og saldo med fortegn"
  bool signed_amounts = false;
  // "Vis ikke bevægelse"
  bool hide_movement = false;
  Simple_date from_date;
  Simple_date to_date;
};

// "revisorindstilling": every regular account, those without entries too, with its signed
// balance alone and nothing else: three columns, konto, kontonavn and saldo. The period stays.
Balance_options auditor_setting(Balance_options options);

// The columns follow the two options signed_amounts and hide_movement:
//   debit/credit with movement: konto, kontonavn, bevægelse debet, bevægelse kredit, saldo debet, saldo kredit;
//   debit/credit, no movement:  konto, kontonavn, saldo debet, saldo kredit;
//   signed with movement:       konto, kontonavn, bevægelse, saldo;
//   signed, no movement:        konto, kontonavn, saldo.
// A regular account's row shows its number; a sum's, "*"; a heading's and a blank line's, no
// number. Amounts are Danish text, in debit/credit mode without sign in the debit column when
// zero or more and in the credit column when negative, in signed mode with a minus when
// negative (credit); an account without entries has empty amount cells, never "0,00".
//
// A regular account is listed when it has entries up to the period's end or all accounts are
// shown; a sum account likewise, followed by a blank line when asked. A heading (text account)
// at which sums start goes when none of those sums is listed; other headings stay.
class Balance_rows : public Row_source {
public:
  // Reads each entry of the journal at most once. Throws std::range_error "Money: value too
  // large" when a sum does not fit an amount.
  Balance_rows(const Journal& journal, const Book_accounts& accounts, const Balance_options& options);

  int row_count() const override;
  int column_count() const override;
  Source_cell cell(int row, int column) const override;

  const std::vector<Source_column>& columns() const { return columns_; }
  // The columns the options give, before any rows are computed: a view builds its table
  // from them.
  static std::vector<Source_column> columns_for(const Balance_options& options);

  // The regular account of the row, whose account sheet a double click or "Vis konto" opens
  // and which the view remembers as its current account; unset for a sum, a heading, a
  // blank line, and for a row outside the rows.
  Account_number account_at(int row) const;

  // Where the cursor goes after a fill: the first row of a regular account numbered at least
  // the remembered account, else the noted row when it is still inside the rows, else 0.
  int row_for_account(Account_number remembered, int noted_row) const;

private:
  enum class Row_kind { regular, sum, heading, blank };
  enum class Column { account, name, debit_movement, credit_movement, debit_balance, credit_balance, movement, balance };

  struct Row {
    Row_kind kind = Row_kind::blank;
    Account_number number;
    std::string name;
    Movement_and_balance figures;
  };

  static std::vector<Column> column_kinds(const Balance_options& options);
  static Source_column definition(Column column);
  static std::string text(const Row& row, Column column);

  std::vector<Column> column_kinds_;
  std::vector<Source_column> columns_;
  std::vector<Row> rows_;
};

}  // namespace valnor
