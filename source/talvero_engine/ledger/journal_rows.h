#pragma once
// The rows of the journal view ("Posteringsjournal"): every entry of the journal, one row
// each, in one of the five orders.

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/row_source.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/book/journal_entries.h"
#include "talvero_engine/book/journal_entry.h"
#include "talvero_engine/ledger/journal_order.h"
#include "talvero_engine/ledger/ledger_book.h"
#include "talvero_engine/ledger/ledger_column.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace valnor {

// Debit/credit form: bilagsnr, dato, tekst, konto, kontonavn, til (debet), fra (kredit),
// filer, post, bogført. Signed form: beløb in place of the two amount columns.
//
// An invoice's name is its number again. A zero amount reads "0,00" on the side where the
// account's balance normally stands: debit for an invoice and for expense, asset, their sums
// and the sum check, credit for all others. "filer" counts the posted voucher files of the
// entry's voucher, and reads "--", marked invalid, for a voucher without any.
//
// The order is sorted once when it is set; the texts are made when a cell is asked for.
class Journal_rows : public Row_source {
public:
  // The book's journal must stay as it is while the rows live.
  Journal_rows(const Ledger_book& book, Journal_order order, bool signed_amounts);

  int row_count() const override { return static_cast<int>(positions_.size()); }
  int column_count() const override { return static_cast<int>(columns().size()); }
  Source_cell cell(int row, int column) const override;
  // Of every column of fixed width: its longest text in the journal.
  std::string widest_text(int column) const override;
  // Of the text, the account name and the posting stamp: the widest of the journal's. The
  // journal keeps what it measured of its texts and stamps, so that the view shown again
  // measures only what was posted since.
  std::string widest_drawn_text(int column, Text_measure& measure) const override;

  const std::vector<Source_column>& columns() const;
  bool signed_amounts() const { return signed_amounts_; }

  Journal_order order() const { return order_; }
  // Sorts the rows into the order; nothing happens when it is the order already.
  void set_order(Journal_order order);
  // "Talvero - <book> - Posteringsjournal - <the order's title text>".
  std::string title() const;

  // What the row shows, for the jumps to the voucher files, the account and the invoice.
  // The row must lie in the table.
  Journal_entry entry(int row) const;
  Sequence_number sequence_number(int row) const;
  Transaction_or_invoice_number transaction_number(int row) const;
  Account_or_invoice_number account(int row) const;

  // Where the cursor goes after the rows are made: on the first row of the voucher when one
  // is given (the view was opened on it), else on the row of the entry with the sequence
  // number, so that it stays on its entry when the order changes; else on row 0.
  int cursor_row(const Transaction_or_invoice_number& voucher, Sequence_number sequence_number) const;

private:
  std::uint32_t position(int row) const;
  // Found when first asked for, as the rows are made more often than their widths are asked.
  const Journal_entries::Number_texts& number_texts() const;

  Ledger_book book_;
  Journal_order order_;
  bool signed_amounts_;
  // The journal's positions in the order, and each position's row.
  std::vector<std::uint32_t> positions_;
  std::vector<std::uint32_t> rows_;
  mutable std::optional<Journal_entries::Number_texts> number_texts_;
};

}  // namespace valnor
