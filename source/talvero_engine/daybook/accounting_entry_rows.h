#pragma once
// The rows of the simulated entries: what posting the daybook would put into the journal,
// posting by posting, with each account's balance after it.

#include "core/row_source.h"
#include "talvero_engine/book/posting.h"

#include <array>
#include <string>
#include <vector>

namespace valnor {

class Book;

// bilagsnr, dato, tekst, konto, kontonavn, til (debet), fra (kredit), saldo.
using Accounting_entry_row = std::array<std::string, 8>;

// One row per posting, in the postings' order. A zero amount shows "0,00" on the side where
// the account's balance normally stands: debit for an invoice and for expense, asset, their
// sums and the sum check; credit for the others. The balance starts at the account's (or
// invoice's) journal balance and follows the postings before it, as "D "/"K " text. The
// texts and names stand to the left, the numbers, dates and amounts to the right.
class Accounting_entry_rows : public Row_source {
public:
  Accounting_entry_rows(const Book& book, const std::vector<Posting>& postings);

  const std::vector<Accounting_entry_row>& rows() const { return rows_; }

  int row_count() const override;
  int column_count() const override;
  Source_cell cell(int row, int column) const override;

  // The columns in their order, as the window shows and prints them.
  static const std::vector<Source_column>& columns();

private:
  std::vector<Accounting_entry_row> rows_;
};

}  // namespace valnor
