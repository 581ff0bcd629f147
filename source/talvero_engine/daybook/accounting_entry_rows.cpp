/*
 * Turns a list of postings into table rows of ready-made text, one row per posting, and serves
 * them cell by cell with the alignment taken from the static column list. Each row shows a running
 * balance for its account, which starts from the book's balance and adds the postings in list
 * order.
 */
#include "talvero_engine/daybook/accounting_entry_rows.h"

#include "core/debit_credit_text.h"
#include "core/money.h"
#include "talvero_engine/book/book.h"

#include "core/checks.h"

#include <gsl/narrow>

#include <map>

namespace valnor {

Accounting_entry_rows::Accounting_entry_rows(const Book& book, const std::vector<Posting>& postings) {
  std::vector<Accounting_entry_row>& rows = rows_;
  rows.reserve(postings.size());
  std::map<Account_or_invoice_number, Money> balances;
  for (const Posting& posting : postings) {
    const bool invoice = posting.account.is_invoice();
    const Account_description account = book.chart_of_accounts().find_account(posting.account);
    const std::string name = invoice ? "Faktura " + posting.account.invoice_number().to_text() : account.name();

    std::string debit;
    std::string credit;
    // A positive amount goes to debit and a negative one to credit as its absolute value; a zero
    // amount goes to debit for an invoice or a debit-side account, and otherwise to credit.
    if (posting.amount.amount() > 0)
      debit = posting.amount.to_text(false);
    else if (posting.amount.amount() < 0)
      credit = posting.amount.absolute_value().to_text(false);
    else if (invoice || account.is_debit_side())
      debit = posting.amount.to_text(false);
    else
      credit = posting.amount.to_text(false);

    // The first posting of an account seeds its balance from the book, so a later posting of the
    // same account shows the sum so far: with a balance of 100 and postings of 30 and -50, the
    // rows show 130 and then 80.
    auto [balance, first] = balances.try_emplace(posting.account);
    if (first) balance->second = book.get_balance(posting.account);
    balance->second += posting.amount;

    rows.push_back({posting.transaction.to_text(), posting.date.to_iso_text(), posting.text,
                    posting.account.to_text(), name, debit, credit, debit_credit_prefix(balance->second)});
  }
}

int Accounting_entry_rows::row_count() const { return gsl::narrow<int>(rows_.size()); }

// The column count follows the size of the row tuple, so columns() must list at least that many
// entries for cell() to index.
int Accounting_entry_rows::column_count() const { return gsl::narrow<int>(std::tuple_size_v<Accounting_entry_row>); }

Source_cell Accounting_entry_rows::cell(int row, int column) const {
  check_precondition(0 <= row && row < row_count() && 0 <= column && column < column_count(),
                     "Accounting_entry_rows::cell", "row and column within the rows");
  const std::size_t index = static_cast<std::size_t>(column);
  return {rows_[static_cast<std::size_t>(row)][index], columns()[index].alignment};
}

const std::vector<Source_column>& Accounting_entry_rows::columns() {
  static const std::vector<Source_column> named = {
      {"", "bilagsnr", Cell_alignment::right, 8},
      {"", "dato", Cell_alignment::right, 10},
      {"", "tekst", Cell_alignment::left, -25},
      {"", "konto", Cell_alignment::right, 9},
      {"", "kontonavn", Cell_alignment::left, -25},
      {"til", "(debet)", Cell_alignment::right, longest_amount_chars()},
      {"fra", "(kredit)", Cell_alignment::right, longest_amount_chars()},
      // A balance holds an amount behind "D " or "K ".
      {"", "saldo", Cell_alignment::right, longest_amount_chars() + 1},
  };
  return named;
}

}  // namespace valnor
