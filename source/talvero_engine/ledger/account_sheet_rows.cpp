#include "talvero_engine/ledger/account_sheet_rows.h"

#include "core/checks.h"
#include "core/logging.h"
#include "talvero_engine/book/journal_entries.h"
#include "talvero_engine/ledger/debit_credit_cells.h"
#include "talvero_engine/records/account_description.h"

#include <algorithm>
#include <array>

namespace valnor {

namespace {

enum class Sheet_column {
  voucher,
  date,
  text,
  debit,
  credit,
  signed_amount,
  debit_balance,
  credit_balance,
  balance,
  sequence_number,
  posting_time
};

using Sheet_column_spec = Ledger_column_spec<Sheet_column>;

constexpr Cell_alignment left = Cell_alignment::left;
constexpr Cell_alignment right = Cell_alignment::right;

const std::vector<Sheet_column_spec> debit_credit_specs = {
    {Sheet_column::voucher, {"", "bilagsnr", right, 8}},
    {Sheet_column::date, {"", "dato", right, 10}},
    {Sheet_column::text, {"", "tekst", left, -25}},
    {Sheet_column::debit, {"til", "(debet)", right, 13}},
    {Sheet_column::credit, {"fra", "(kredit)", right, 13}},
    {Sheet_column::debit_balance, {"saldo", "debet", right, 13}},
    {Sheet_column::credit_balance, {"saldo", "kredit", right, 13}},
    {Sheet_column::sequence_number, {"post-", "nummer", right, 6}},
    {Sheet_column::posting_time, {"post-", "dato", left, -15}},
};

const std::vector<Sheet_column_spec> signed_specs = {
    {Sheet_column::voucher, {"", "bilagsnr", right, 8}},
    {Sheet_column::date, {"", "dato", right, 10}},
    {Sheet_column::text, {"", "tekst", left, -25}},
    {Sheet_column::signed_amount, {"", "bevægelse", right, 14}},
    {Sheet_column::balance, {"", "saldo", right, 14}},
    {Sheet_column::sequence_number, {"post-", "nummer", right, 6}},
    {Sheet_column::posting_time, {"post-", "dato", left, -15}},
};

const std::vector<Sheet_column_spec>& specs(bool signed_amounts) {
  return signed_amounts ? signed_specs : debit_credit_specs;
}


// The balance texts of a row: its running balance, or the opening balance.
std::string balance_text(Sheet_column kind, const Money& balance) {
  switch (kind) {
    case Sheet_column::debit_balance:
      return debit_credit_cells(balance).debit;
    case Sheet_column::credit_balance:
      return debit_credit_cells(balance).credit;
    case Sheet_column::balance:
      return balance.to_signed_text();
    default:
      return {};
  }
}

}  // namespace

Account_sheet_rows::Account_sheet_rows(bool signed_amounts) : signed_amounts_(signed_amounts) {}

Account_sheet_rows::Account_sheet_rows(const Ledger_book& book, const Account_sheet_scope& scope)
    : signed_amounts_(scope.signed_amounts), entries_(&book.journal.entries()), from_date_(scope.from_date) {
  // The unset account files the journal's comments, which belong to no sheet.
  if (!scope.account.is_valid()) return;
  const Journal::Entry_positions all = book.journal.entry_positions(book.accounts(), scope.account);
  if (all.empty()) {
    logging::log_debug() << "account sheet " << scope.account.to_text() << ": no entries";
    return;
  }

  // By date: the period is one run of the positions.
  const Journal_entries& entries = *entries_;
  const auto first = !scope.from_date.is_valid()
                         ? all.begin()
                         : std::partition_point(all.begin(), all.end(), [&](std::uint32_t position) {
                             return entries.date(position) < scope.from_date;
                           });
  const auto last = !scope.to_date.is_valid()
                        ? all.end()
                        : std::partition_point(first, all.end(), [&](std::uint32_t position) {
                            return entries.date(position) <= scope.to_date;
                          });

  // Adding to the amount that is not valid keeps a sum of nothing apart from a sum of zero.
  Money balance;
  if (scope.from_date.is_valid() && first != all.begin()) {
    for (auto position = all.begin(); position != first; ++position) balance += entries_->amount(*position);
    opening_ = balance;
    balance_extremes_.add(balance);
  }
  positions_.assign(first, last);
  balances_.reserve(positions_.size());
  for (const std::uint32_t position : positions_) {
    const Money& amount = entries_->amount(position);
    balance += amount;
    balances_.push_back(balance);
    amounts_.add(amount);
    balance_extremes_.add(balance);
    texts_.add(entries_->text(position));
    times_.add(entries_->time(position));
  }
}

const std::vector<Source_column>& Account_sheet_rows::columns() const {
  static const std::vector<Source_column> debit_credit = ledger_columns(debit_credit_specs);
  static const std::vector<Source_column> signed_form = ledger_columns(signed_specs);
  return signed_amounts_ ? signed_form : debit_credit;
}

bool Account_sheet_rows::contains(int row, int column) const {
  return row >= 0 && row < row_count() && column >= 0 && column < column_count();
}

std::optional<std::uint32_t> Account_sheet_rows::position(int row) const {
  const int entry_row = opening_ ? row - 1 : row;
  if (entry_row < 0 || entry_row >= static_cast<int>(positions_.size())) return std::nullopt;
  return positions_[static_cast<std::size_t>(entry_row)];
}

Source_cell Account_sheet_rows::cell(int row, int column) const {
  check_precondition(contains(row, column), "Account_sheet_rows::cell", "contains(row, column)");
  const Sheet_column_spec& spec = specs(signed_amounts_)[static_cast<std::size_t>(column)];
  Source_cell cell{"", spec.column.alignment, Cell_role::normal};

  const std::optional<std::uint32_t> at = position(row);
  if (!at) {
    if (spec.kind == Sheet_column::date) cell.text = from_date_.to_iso_text();
    else cell.text = balance_text(spec.kind, *opening_);
    return cell;
  }
  const std::uint32_t p = *at;
  const Money& amount = entries_->amount(p);
  switch (spec.kind) {
    case Sheet_column::voucher:
      cell.text = entries_->transaction(p).to_text();
      break;
    case Sheet_column::date:
      cell.text = entries_->date(p).to_iso_text();
      break;
    case Sheet_column::text:
      cell.text = entries_->text(p);
      break;
    case Sheet_column::debit:
      cell.text = debit_credit_cells(amount).debit;
      break;
    case Sheet_column::credit:
      cell.text = debit_credit_cells(amount).credit;
      break;
    case Sheet_column::signed_amount:
      cell.text = amount.to_signed_text();
      break;
    case Sheet_column::sequence_number:
      cell.text = entries_->sequence_number(p).to_text();
      break;
    case Sheet_column::posting_time:
      cell.text = entries_->time(p);
      break;
    default:
      cell.text = balance_text(spec.kind, balances_[static_cast<std::size_t>(row - (opening_ ? 1 : 0))]);
  }
  return cell;
}

std::string Account_sheet_rows::widest_text(int column) const {
  check_precondition(column >= 0 && column < column_count(), "Account_sheet_rows::widest_text",
                     "column >= 0 && column < column_count()");
  switch (specs(signed_amounts_)[static_cast<std::size_t>(column)].kind) {
    case Sheet_column::debit:
      return amounts_.widest_debit_text();
    case Sheet_column::credit:
      return amounts_.widest_credit_text();
    case Sheet_column::signed_amount:
      return amounts_.widest_signed_text();
    case Sheet_column::debit_balance:
      return balance_extremes_.widest_debit_text();
    case Sheet_column::credit_balance:
      return balance_extremes_.widest_credit_text();
    case Sheet_column::balance:
      return balance_extremes_.widest_signed_text();
    case Sheet_column::text:
      return texts_.text();
    case Sheet_column::posting_time:
      return times_.text();
    default:
      return {};
  }
}

std::optional<Journal_entry> Account_sheet_rows::entry(int row) const {
  const std::optional<std::uint32_t> at = position(row);
  if (!at) return std::nullopt;
  return (*entries_)[*at];
}

Transaction_or_invoice_number Account_sheet_rows::transaction_number(int row) const {
  const std::optional<std::uint32_t> at = position(row);
  return at ? entries_->transaction(*at) : Transaction_or_invoice_number();
}

std::vector<std::string> account_sheet_headings(const std::string& book_name, const Account_description& account,
                                                const Account_sheet_scope& scope) {
  return {"Konto " + account.number().to_text() + ": " + account.name(),
          scope.from_date.to_iso_text() + " til " + scope.to_date.to_iso_text() + " " + book_name};
}

}  // namespace valnor
