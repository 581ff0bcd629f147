/*
 * Builds the rows of one account sheet from the journal. The constructor takes the account's entry
 * positions, cuts them to the period by date, sums the earlier ones into an optional opening
 * balance and stores every running balance, so the texts of cells are made only when cell or the
 * width queries ask. Row 0 is the opening balance row when there is one, and position shifts every
 * other row by one to reach positions_ and balances_. Column indexes go through specs, whose order
 * is the column order of the chosen form.
 */
#include "talvero_engine/ledger/account_sheet_rows.h"

#include "core/checks.h"
#include "core/logging.h"
#include "core/text_measure.h"
#include "talvero_engine/book/journal_entries.h"
#include "talvero_engine/ledger/debit_credit_cells.h"
#include "talvero_engine/records/account_description.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace valnor {

namespace {

// cell and the width queries switch on this kind, so a new column needs a case in each and a place
// in one or both spec tables.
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

// A spec's place in its table is its column index, so the table and the columns built from it in
// columns() share one order.
const std::vector<Sheet_column_spec> debit_credit_specs = {
    {Sheet_column::voucher, {"", "bilagsnr", right, 8}},
    {Sheet_column::date, {"", "dato", right, 10}},
    {Sheet_column::text, {"", "tekst", left, -25}},
    {Sheet_column::debit, {"til", "(debet)", right, 13}},
    {Sheet_column::credit, {"fra", "(kredit)", right, 13}},
    {Sheet_column::debit_balance, {"saldo", "debet", right, 13}},
    {Sheet_column::credit_balance, {"saldo", "kredit", right, 13}},
    {Sheet_column::sequence_number, {"post-", "nummer", right, 6}},
    {Sheet_column::posting_time, {"post-", "dato", left, -15, true}},
};

const std::vector<Sheet_column_spec> signed_specs = {
    {Sheet_column::voucher, {"", "bilagsnr", right, 8}},
    {Sheet_column::date, {"", "dato", right, 10}},
    {Sheet_column::text, {"", "tekst", left, -25}},
    {Sheet_column::signed_amount, {"", "bevægelse", right, 14}},
    {Sheet_column::balance, {"", "saldo", right, 14}},
    {Sheet_column::sequence_number, {"post-", "nummer", right, 6}},
    {Sheet_column::posting_time, {"post-", "dato", left, -15, true}},
};

const std::vector<Sheet_column_spec>& specs(bool signed_amounts) {
  return signed_amounts ? signed_specs : debit_credit_specs;
}

// Where the lowest and the highest of the valid amounts given stand; of equal ones, the last.
struct Extreme_rows {
  // Invalid amounts are skipped, so they never become an extreme. The <= and >= let an equal later
  // value take the row: amounts 5, -3, 5 in rows 0 to 2 give lowest_row 1 and highest_row 2.
  void add(const Money& amount, std::size_t row) {
    if (!amount.is_valid()) return;
    if (amount.amount() <= lowest) {
      lowest = amount.amount();
      lowest_row = row;
    }
    if (amount.amount() >= highest) {
      highest = amount.amount();
      highest_row = row;
    }
  }
  // True from the first valid amount on, since lowest starts at the largest and highest at the
  // smallest integer; with no valid amount, lowest stays above highest.
  bool any() const { return lowest <= highest; }

  std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
  std::int64_t highest = std::numeric_limits<std::int64_t>::min();
  std::size_t lowest_row = 0;
  std::size_t highest_row = 0;
};

// The balance texts of a row: its running balance, or the opening balance.
std::string balance_text(Sheet_column kind, const Money& balance) {
  // Columns that are not balances give the empty text, which leaves the voucher, text and amount
  // cells of the opening balance row blank.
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

// entries_ is set before the early returns, so number_texts can still ask the journal for an empty
// sheet.
Account_sheet_rows::Account_sheet_rows(const Ledger_book& book, const Account_sheet_scope& scope)
    : signed_amounts_(scope.signed_amounts), entries_(&book.journal.entries()), from_date_(scope.from_date) {
  // The unset account files the journal's comments, which belong to no sheet.
  if (!scope.account.is_valid()) return;
  Journal::Entry_positions all = book.journal.entry_positions(book.accounts(), scope.account);
  if (all.empty()) {
    logging::log_debug() << "account sheet " << scope.account.to_text() << ": no entries";
    return;
  }

  // By date: the period is one run of the positions.
  const Journal_entries& entries = *entries_;
  // The binary search needs the positions in date order. With dates 1, 3, 3, 7 and from_date 3,
  // first lands on the second position, and with to_date 3, last on the fourth, so both entries of
  // day 3 are in the period.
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
  // Only a valid from date with entries before it makes an opening balance; its sum also goes into
  // the balance extremes, so the balance columns are wide enough for the opening row.
  if (scope.from_date.is_valid() && first != all.begin()) {
    for (auto position = all.begin(); position != first; ++position) balance += entries_->amount(*position);
    opening_ = balance;
    balance_extremes_.add(balance);
  }
  // The period's run is what the journal gave, its ends cut off: a sheet of the whole period
  // copies nothing.
  all.erase(last, all.end());
  all.erase(all.begin(), first);
  positions_ = std::move(all);
  balances_.reserve(positions_.size());
  // The rows of the largest and smallest amounts and balances, compared as plain numbers: so
  // the sheet costs little more than adding its amounts up.
  Extreme_rows amount_rows;
  Extreme_rows balance_rows;
  for (std::size_t row = 0; row < positions_.size(); ++row) {
    const Money& amount = entries_->amount(positions_[row]);
    balance += amount;
    // balances_[i] is the running balance after positions_[i], the opening sum included; cell
    // reads it with the row's offset removed.
    balances_.push_back(balance);
    amount_rows.add(amount, row);
    balance_rows.add(balance, row);
  }
  // Only the amounts at the two extreme rows are handed to amounts_, from which widest_text reads
  // the amount widths; with no valid amount nothing is added.
  if (amount_rows.any()) {
    amounts_.add(entries_->amount(positions_[amount_rows.lowest_row]));
    amounts_.add(entries_->amount(positions_[amount_rows.highest_row]));
  }
  if (balance_rows.any()) {
    balance_extremes_.add(balances_[balance_rows.lowest_row]);
    balance_extremes_.add(balances_[balance_rows.highest_row]);
  }
}

const std::vector<Source_column>& Account_sheet_rows::columns() const {
  // Built once per form on the first call and shared by every sheet of that form.
  static const std::vector<Source_column> debit_credit = ledger_columns(debit_credit_specs);
  static const std::vector<Source_column> signed_form = ledger_columns(signed_specs);
  return signed_amounts_ ? signed_form : debit_credit;
}

bool Account_sheet_rows::contains(int row, int column) const {
  return row >= 0 && row < row_count() && column >= 0 && column < column_count();
}

std::optional<std::uint32_t> Account_sheet_rows::position(int row) const {
  // With an opening row, row 0 maps to -1 and gives none, and row 3 maps to positions_[2]; without
  // one, rows map straight across.
  const int entry_row = opening_ ? row - 1 : row;
  if (entry_row < 0 || entry_row >= static_cast<int>(positions_.size())) return std::nullopt;
  return positions_[static_cast<std::size_t>(entry_row)];
}

Source_cell Account_sheet_rows::cell(int row, int column) const {
  check_precondition(contains(row, column), "Account_sheet_rows::cell", "contains(row, column)");
  const Sheet_column_spec& spec = specs(signed_amounts_)[static_cast<std::size_t>(column)];
  Source_cell cell{"", spec.column.alignment, Cell_role::normal};

  const std::optional<std::uint32_t> at = position(row);
  // Inside the sheet only the opening row has no position, so opening_ is set here; its date cell
  // shows the period's first day.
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
      // The three balance kinds land here; the same row offset as in position picks the balance.
      cell.text = balance_text(spec.kind, balances_[static_cast<std::size_t>(row - (opening_ ? 1 : 0))]);
  }
  return cell;
}

std::string Account_sheet_rows::widest_text(int column) const {
  check_precondition(column >= 0 && column < column_count(), "Account_sheet_rows::widest_text",
                     "column >= 0 && column < column_count()");
  switch (specs(signed_amounts_)[static_cast<std::size_t>(column)].kind) {
    case Sheet_column::voucher:
      return number_texts().voucher;
    case Sheet_column::date:
      // The opening balance row shows the period's first day.
      return positions_.empty() && opening_ ? from_date_.to_iso_text() : number_texts().date;
    case Sheet_column::sequence_number:
      return number_texts().sequence_number;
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
    // Text and posting time have no fixed width; widest_drawn_text answers for them.
    default:
      return {};
  }
}

const Journal_entries::Number_texts& Account_sheet_rows::number_texts() const {
  // Computed on the first call and kept; a sheet made without a book has no journal and gets the
  // default texts.
  if (!number_texts_) number_texts_ = entries_ ? entries_->longest_number_texts(positions_) : Journal_entries::Number_texts();
  return *number_texts_;
}

std::string Account_sheet_rows::widest_drawn_text(int column, Text_measure& measure) const {
  check_precondition(column >= 0 && column < column_count(), "Account_sheet_rows::widest_drawn_text",
                     "column >= 0 && column < column_count()");
  switch (specs(signed_amounts_)[static_cast<std::size_t>(column)].kind) {
    case Sheet_column::text: {
      Widest_text widest(measure);
      // Every entry shown is offered; the opening row has no text.
      for (const std::uint32_t position : positions_) widest.add(entries_->text(position));
      return widest.text();
    }
    case Sheet_column::posting_time:
      // An empty sheet is answered without asking the journal.
      return positions_.empty() ? std::string() : entries_->widest_drawn_time(positions_, measure);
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
  // The scope's dates are written as they are, whatever the book's first and last days.
  return {"Konto " + account.number().to_text() + ": " + account.name(),
          scope.from_date.to_iso_text() + " til " + scope.to_date.to_iso_text() + " " + book_name};
}

}  // namespace valnor
