/*
 * Presents the journal as a table whose columns depend on signed_amounts. Two tables of column
 * specs, chosen by specs(), map each column index to a Journal_column kind, and every method
 * switches on that kind. The constructor and set_order sort the journal's positions once and keep
 * both directions: positions_ maps a row to a journal position, and rows_ maps a position back to
 * its row, which cursor_row uses. Cell texts are read from the journal entries only when a cell is
 * asked for. Widths come from the journal's kept extremes and from number_texts, found on first
 * use.
 */
#include "talvero_engine/ledger/journal_rows.h"

#include "core/checks.h"
#include "core/text_measure.h"
#include "talvero_engine/book/journal_entries.h"
#include "talvero_engine/ledger/debit_credit_cells.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/vouchers/vouchers.h"

namespace valnor {

namespace {

// The kinds of column. The spec tables decide which kinds appear and in what order.
enum class Journal_column {
  voucher,
  date,
  text,
  account,
  account_name,
  debit,
  credit,
  signed_amount,
  files,
  sequence_number,
  posting_time
};

using Journal_column_spec = Ledger_column_spec<Journal_column>;

constexpr Cell_alignment left = Cell_alignment::left;
constexpr Cell_alignment right = Cell_alignment::right;

const Journal_column_spec voucher_spec{Journal_column::voucher, {"", "bilagsnr", right, 8}};
const Journal_column_spec date_spec{Journal_column::date, {"", "dato", right, 10}};
const Journal_column_spec text_spec{Journal_column::text, {"", "tekst", left, -25}};
const Journal_column_spec account_spec{Journal_column::account, {"", "konto", right, 9}};
const Journal_column_spec account_name_spec{Journal_column::account_name, {"", "kontonavn", left, -11}};
const Journal_column_spec files_spec{Journal_column::files, {"", "filer", right, 5}};
const Journal_column_spec sequence_spec{Journal_column::sequence_number, {"", "post", right, 6}};
const Journal_column_spec posting_time_spec{Journal_column::posting_time, {"", "bogført", left, -15, true}};

// The index order here is the table's column order. columns(), cell and both width methods all
// read this same list, so moving a column here moves it everywhere.
const std::vector<Journal_column_spec> debit_credit_specs = {
    voucher_spec,
    date_spec,
    text_spec,
    account_spec,
    account_name_spec,
    {Journal_column::debit, {"til", "(debet)", right, 13}},
    {Journal_column::credit, {"fra", "(kredit)", right, 13}},
    files_spec,
    sequence_spec,
    posting_time_spec,
};

// Nine columns: the one signed amount takes the place of the two debit and credit columns.
const std::vector<Journal_column_spec> signed_specs = {
    voucher_spec, date_spec, text_spec,
    account_spec, account_name_spec, {Journal_column::signed_amount, {"", "beløb", right, 14}},
    files_spec,   sequence_spec,     posting_time_spec,
};

const std::vector<Journal_column_spec>& specs(bool signed_amounts) {
  return signed_amounts ? signed_specs : debit_credit_specs;
}


}  // namespace

Journal_rows::Journal_rows(const Ledger_book& book, Journal_order order, bool signed_amounts)
    : book_(book), order_(order), signed_amounts_(signed_amounts) {
  positions_ = sorted_positions(book_.journal, order_);
  rows_.resize(positions_.size());
  // rows_ is the inverse of positions_. For example, positions_ {2, 0, 1} gives rows_ {1, 2, 0},
  // so position 2 sits on row 0.
  for (std::size_t row = 0; row < positions_.size(); ++row) rows_[positions_[row]] = static_cast<std::uint32_t>(row);
}

std::string Journal_rows::widest_text(int column) const {
  check_precondition(column >= 0 && column < column_count(), "Journal_rows::widest_text",
                     "column >= 0 && column < column_count()");
  const Journal_entries& entries = book_.journal.entries();
  const Amount_extremes& amounts = entries.amount_extremes();
  // The kind decides, not the index, so the same code serves both column layouts.
  switch (specs(signed_amounts_)[static_cast<std::size_t>(column)].kind) {
    case Journal_column::voucher:
      return number_texts().voucher;
    case Journal_column::date:
      return number_texts().date;
    case Journal_column::sequence_number:
      return number_texts().sequence_number;
    case Journal_column::account: {
      // The highest account and the highest invoice have the most digits.
      Longest_text longest;
      if (const std::vector<Account_number> accounts = book_.journal.accounts_with_entries(); !accounts.empty())
        longest.add(accounts.back().to_text());
      if (const Invoice_number invoice = book_.journal.highest_invoice_number(); invoice.is_valid())
        longest.add(Account_or_invoice_number(invoice).to_text());
      return longest.text();
    }
    case Journal_column::files: {
      // An empty journal leaves the column without text. Otherwise "--" is one candidate, so the
      // column is at least two characters wide even when no voucher has more than nine files.
      if (entries.empty()) return {};
      Longest_text longest;
      longest.add("--");
      longest.add(std::to_string(book_.vouchers.most_files()));
      return longest.text();
    }
    case Journal_column::debit:
      return amounts.widest_debit_text();
    case Journal_column::credit:
      return amounts.widest_credit_text();
    case Journal_column::signed_amount:
      return amounts.widest_signed_text();
    // Text, account name and posting time are measured by widest_drawn_text instead.
    default:
      return {};
  }
}

const Journal_entries::Number_texts& Journal_rows::number_texts() const {
  // Filled on the first call and kept afterwards. Being mutable lets this const method fill it.
  if (!number_texts_) number_texts_ = book_.journal.entries().longest_number_texts(positions_);
  return *number_texts_;
}

std::string Journal_rows::widest_drawn_text(int column, Text_measure& measure) const {
  check_precondition(column >= 0 && column < column_count(), "Journal_rows::widest_drawn_text",
                     "column >= 0 && column < column_count()");
  const Journal_entries& entries = book_.journal.entries();
  switch (specs(signed_amounts_)[static_cast<std::size_t>(column)].kind) {
    case Journal_column::text:
      return std::string(entries.widest_drawn_text(measure));
    case Journal_column::posting_time:
      return std::string(entries.widest_drawn_time(measure));
    case Journal_column::account_name: {
      // An invoice's name is its number, as wide as the numbers of the "konto" column: the
      // highest has the most digits.
      Widest_text widest(measure);
      for (const Account_number& account : book_.journal.accounts_with_entries())
        widest.add(book_.chart.find_account(Account_or_invoice_number(account)).name());
      if (const Invoice_number invoice = book_.journal.highest_invoice_number(); invoice.is_valid())
        widest.add(Account_or_invoice_number(invoice).to_text());
      return widest.text();
    }
    default:
      return {};
  }
}

const std::vector<Source_column>& Journal_rows::columns() const {
  // Both layouts are built once, on the first call, and shared by all instances; the flag only
  // picks one of them.
  static const std::vector<Source_column> debit_credit = ledger_columns(debit_credit_specs);
  static const std::vector<Source_column> signed_form = ledger_columns(signed_specs);
  return signed_amounts_ ? signed_form : debit_credit;
}

void Journal_rows::set_order(Journal_order order) {
  // An unchanged order skips the sort. rows_ keeps the size it got in the constructor, which
  // relies on the journal not changing while the rows live.
  if (order == order_) return;
  order_ = order;
  positions_ = sorted_positions(book_.journal, order_);
  // Rebuilds the same inverse as the constructor, for the new order.
  for (std::size_t row = 0; row < positions_.size(); ++row) rows_[positions_[row]] = static_cast<std::uint32_t>(row);
}

std::string Journal_rows::title() const {
  return "Talvero - " + book_.name + " - Posteringsjournal - " + title_text(order_);
}

std::uint32_t Journal_rows::position(int row) const {
  // Every row-based accessor goes through here, so a row out of range fails the precondition check
  // before positions_ is indexed.
  check_precondition(row >= 0 && row < row_count(), "Journal_rows", "row >= 0 && row < row_count()");
  return positions_[static_cast<std::size_t>(row)];
}

Source_cell Journal_rows::cell(int row, int column) const {
  check_precondition(column >= 0 && column < column_count(), "Journal_rows::cell",
                     "column >= 0 && column < column_count()");
  const Journal_column_spec& spec = specs(signed_amounts_)[static_cast<std::size_t>(column)];
  const std::uint32_t p = position(row);
  const Journal_entries& entries = book_.journal.entries();
  Source_cell cell{"", spec.column.alignment, Cell_role::normal};

  // The lambda looks up the account only when a debit or credit column is asked for.
  const auto amount_cells = [&] {
    const Account_or_invoice_number account = entries.account(p);
    // An invoice always counts as debit side, while an account asks the chart. This choice only
    // decides on which side a zero amount shows.
    const bool zero_as_debit = account.is_invoice() || book_.chart.find_account(account).is_debit_side();
    return debit_credit_cells(entries.amount(p), zero_as_debit);
  };
  switch (spec.kind) {
    case Journal_column::voucher:
      cell.text = entries.transaction(p).to_text();
      break;
    case Journal_column::date:
      cell.text = entries.date(p).to_iso_text();
      break;
    case Journal_column::text:
      cell.text = entries.text(p);
      break;
    case Journal_column::account:
      cell.text = entries.account(p).to_text();
      break;
    case Journal_column::account_name: {
      const Account_or_invoice_number account = entries.account(p);
      cell.text = account.is_invoice() ? account.to_text() : book_.chart.find_account(account).name();
      break;
    }
    case Journal_column::debit:
      cell.text = amount_cells().debit;
      break;
    case Journal_column::credit:
      cell.text = amount_cells().credit;
      break;
    case Journal_column::signed_amount:
      cell.text = entries.amount(p).to_signed_text();
      break;
    case Journal_column::files: {
      const Transaction_or_invoice_number voucher = entries.transaction(p);
      const int files = book_.vouchers.find(voucher);
      // A voucher with files shows its count. A valid voucher without files shows "--", marked
      // invalid. An invalid voucher number leaves the cell empty.
      if (files > 0) {
        cell.text = std::to_string(files);
      } else if (voucher.is_valid()) {
        cell.text = "--";
        cell.role = Cell_role::invalid;
      }
      break;
    }
    case Journal_column::sequence_number:
      cell.text = entries.sequence_number(p).to_text();
      break;
    case Journal_column::posting_time:
      cell.text = entries.time(p);
      break;
  }
  return cell;
}

// Returns the entry at the row's position, after position()'s range check.
Journal_entry Journal_rows::entry(int row) const { return book_.journal.entries()[position(row)]; }

Sequence_number Journal_rows::sequence_number(int row) const {
  return book_.journal.entries().sequence_number(position(row));
}

Transaction_or_invoice_number Journal_rows::transaction_number(int row) const {
  return book_.journal.entries().transaction(position(row));
}

Account_or_invoice_number Journal_rows::account(int row) const {
  return book_.journal.entries().account(position(row));
}

int Journal_rows::cursor_row(const Transaction_or_invoice_number& voucher, Sequence_number sequence_number) const {
  const Journal_entries& entries = book_.journal.entries();
  // With a voucher given, the first row in the current order whose entry carries it is chosen. A
  // voucher on no row gives row 0.
  if (voucher.is_valid()) {
    for (int row = 0; row < row_count(); ++row)
      if (entries.transaction(positions_[static_cast<std::size_t>(row)]) == voucher) return row;
    return 0;
  }
  if (!sequence_number.is_valid() || entries.empty()) return 0;
  // Sequence numbers are taken to run without gaps from the first entry's, so the difference is
  // the journal position. For example, a first entry of 101 and a sequence of 105 give position 4,
  // and rows_[4] is that entry's row in the current order.
  const std::int64_t position = sequence_number.value() - entries.sequence_number(0).value();
  // A sequence number before the first entry or past the last one falls back to row 0.
  if (position < 0 || position >= row_count()) return 0;
  return static_cast<int>(rows_[static_cast<std::size_t>(position)]);
}

}  // namespace valnor
