/*
 * Builds the rows and columns of the balance view from a journal and a chart. The constructor
 * picks the column kinds from the options and gets every account's figures from one
 * Period_balances. It then walks the chart, adding regular, sum, heading and blank rows, and
 * finally drops the headings whose sums were all left out. cell() formats a stored row for a
 * column kind only when the table asks for it. account_at and row_for_account translate between
 * rows and regular accounts so the view can keep its cursor.
 */
#include "talvero_engine/ledger/balance_rows.h"

#include "core/checks.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/records/chart_of_accounts.h"

#include <algorithm>
#include <map>

namespace valnor {

namespace {

// A zero counts as debit, so it shows here as unsigned text. An amount that is not valid, as for
// an account without entries, leaves this cell empty and credit_text's cell empty too.
std::string debit_text(const Money& amount) {
  return amount.is_valid() && amount.is_not_negative() ? amount.to_text(false) : std::string();
}

// Takes only the negative valid amounts, so each valid amount fills exactly one of the two
// columns.
std::string credit_text(const Money& amount) {
  return amount.is_valid() && amount.is_negative() ? amount.to_text(false) : std::string();
}

}  // namespace

// Takes the options by value, so the caller's period passes through unchanged and only these five
// flags are overwritten. Because text and sum accounts are hidden, no sum row is ever added, and
// the blank-line flag could not matter.
Balance_options auditor_setting(Balance_options options) {
  options.show_all_accounts = true;
  options.signed_amounts = true;
  options.hide_movement = true;
  options.blank_line_after_sum_accounts = false;
  options.hide_text_and_sum_accounts = true;
  return options;
}

// The account and name columns always come first. For example, signed_amounts with hide_movement
// gives {account, name, balance}, while debit/credit with movement gives six kinds.
std::vector<Balance_rows::Column> Balance_rows::column_kinds(const Balance_options& options) {
  std::vector<Column> kinds = {Column::account, Column::name};
  if (options.signed_amounts) {
    if (!options.hide_movement) kinds.push_back(Column::movement);
    kinds.push_back(Column::balance);
  } else {
    if (!options.hide_movement) kinds.insert(kinds.end(), {Column::debit_movement, Column::credit_movement});
    kinds.insert(kinds.end(), {Column::debit_balance, Column::credit_balance});
  }
  return kinds;
}

Source_column Balance_rows::definition(Column column) {
  switch (column) {
    case Column::account: return {"konto", "", Cell_alignment::right, 9};
    case Column::name: return {"kontonavn", "", Cell_alignment::left, -25};
    case Column::debit_movement: return {"bevægelse", "debet", Cell_alignment::right, 13};
    case Column::credit_movement: return {"bevægelse", "kredit", Cell_alignment::right, 13};
    case Column::debit_balance: return {"saldo", "debet", Cell_alignment::right, 13};
    case Column::credit_balance: return {"saldo", "kredit", Cell_alignment::right, 13};
    case Column::movement: return {"bevægelse", "", Cell_alignment::right, 14};
    case Column::balance: return {"saldo", "", Cell_alignment::right, 14};
  }
  // Reached only for a value outside the enumeration, since the switch names every enumerator; it
  // yields a default column.
  return {};
}

// Uses the same column_kinds as the constructor, so a table built from this list matches the row
// source's columns one to one.
std::vector<Source_column> Balance_rows::columns_for(const Balance_options& options) {
  std::vector<Source_column> definitions;
  for (const Column kind : column_kinds(options)) definitions.push_back(definition(kind));
  return definitions;
}

Balance_rows::Balance_rows(const Journal& journal, const Book_accounts& accounts, const Balance_options& options)
    : column_kinds_(column_kinds(options)), columns_(columns_for(options)) {
  // Built once here; every account's figures below are looked up in it rather than recomputed from
  // the journal.
  const Period_balances balances(journal, accounts, options.from_date, options.to_date);
  const Chart_of_accounts::Accounts& chart = accounts.chart.account_descriptions();
  // Headings at which sums start: true while none of those sums is listed. A heading that no
  // sum starts at is not here and always stays.
  std::map<Account_number, bool> heading_without_sum;
  for (const auto& [number, account] : chart) {
    if (account.is_posting_account()) {
      const Movement_and_balance figures = balances.of(account);
      // A balance that is not valid means the account has no entries up to the period's end. Such
      // an account is listed only with show_all_accounts, and its amount cells then stay empty.
      if (figures.balance.is_valid() || options.show_all_accounts)
        rows_.push_back({Row_kind::regular, number, account.name(), figures});
    } else if (options.hide_text_and_sum_accounts) {
      // With this flag, every non-posting account is skipped. No sum or heading row is made, and
      // heading_without_sum stays empty, so the erase below removes nothing.
      continue;
    } else if (account.is_sum_account()) {
      const auto from = chart.find(account.sum_from());
      // Only a sum whose sum_from names an existing text account takes part in deciding whether
      // that heading stays.
      const bool starts_at_heading = from != chart.end() && from->second.type() == Account_type::text;
      const Movement_and_balance figures = balances.of(account);
      if (figures.balance.is_valid() || options.show_all_accounts) {
        rows_.push_back({Row_kind::sum, number, account.name(), figures});
        // A default Row has kind blank, an unset number and an empty name, so it shows as an empty
        // line.
        if (options.blank_line_after_sum_accounts) rows_.push_back({});
        // Plain assignment: one listed sum makes the entry false, and the try_emplace below never
        // sets it back to true. Example: heading 1000 with an unlisted sum 1990 and a listed sum
        // 2990 becomes true, then false, so heading 1000 stays.
        if (starts_at_heading) heading_without_sum[account.sum_from()] = false;
      } else if (starts_at_heading) {
        heading_without_sum.try_emplace(account.sum_from(), true);
      }
    } else {
      // Any other non-posting account becomes a heading row with no figures.
      rows_.push_back({Row_kind::heading, number, account.name(), {}});
    }
  }
  // Removal waits until the walk has ended, because deciding a heading needs every sum in the
  // chart.
  std::erase_if(rows_, [&](const Row& row) {
    if (row.kind != Row_kind::heading) return false;
    const auto found = heading_without_sum.find(row.number);
    return found != heading_without_sum.end() && found->second;
  });
}


int Balance_rows::row_count() const { return static_cast<int>(rows_.size()); }

int Balance_rows::column_count() const { return static_cast<int>(columns_.size()); }

Source_cell Balance_rows::cell(int row, int column) const {
  check_precondition(row >= 0 && row < row_count() && column >= 0 && column < column_count(), "Balance_rows::cell",
                     "row and column within the counts");
  const auto column_index = static_cast<std::size_t>(column);
  // The text is computed on each call from the stored row; the alignment comes from the column
  // definition.
  return Source_cell{text(rows_[static_cast<std::size_t>(row)], column_kinds_[column_index]),
                     columns_[column_index].alignment};
}

std::string Balance_rows::text(const Row& row, Column column) {
  const Movement_and_balance& figures = row.figures;
  switch (column) {
    case Column::account:
      // Only regular rows show their number. A sum shows "*", and headings and blank rows show
      // nothing.
      if (row.kind == Row_kind::regular) return row.number.to_text();
      return row.kind == Row_kind::sum ? "*" : "";
    case Column::name: return row.name;
    case Column::debit_movement: return debit_text(figures.movement);
    case Column::credit_movement: return credit_text(figures.movement);
    case Column::debit_balance: return debit_text(figures.balance);
    case Column::credit_balance: return credit_text(figures.balance);
    case Column::movement: return figures.movement.to_signed_text();
    case Column::balance: return figures.balance.to_signed_text();
  }
  return {};
}

Account_number Balance_rows::account_at(int row) const {
  // Out-of-range rows give an unset account rather than failing a precondition as cell() does, so
  // a caller may pass -1.
  if (row < 0 || row >= row_count()) return {};
  const Row& found = rows_[static_cast<std::size_t>(row)];
  return found.kind == Row_kind::regular ? found.number : Account_number();
}

int Balance_rows::row_for_account(Account_number remembered, int noted_row) const {
  if (remembered.is_valid()) {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) {
      // The rows are in number order, so this finds the remembered account or the next regular
      // one. Example: remembered 1050 with regular rows 1000 and 1100 lands on 1100.
      return row.kind == Row_kind::regular && !(row.number < remembered);
    });
    if (found != rows_.end()) return static_cast<int>(found - rows_.begin());
  }
  // When the remembered account is unset or above every regular row, this falls back to the noted
  // row. With no rows at all, it still returns 0.
  return noted_row >= 0 && noted_row < row_count() ? noted_row : 0;
}

}  // namespace valnor
