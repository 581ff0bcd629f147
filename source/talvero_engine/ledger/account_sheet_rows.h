#pragma once
// The rows of an account sheet ("kontokort"): the posted entries of one account or invoice
// over a period, one row each, with the running balance, after an opening balance row when
// entries lie before the period.

#include "core/amount_extremes.h"
#include "core/money.h"
#include "core/row_source.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/book/journal_entries.h"
#include "talvero_engine/book/journal_entry.h"
#include "talvero_engine/ledger/account_sheet_scope.h"
#include "talvero_engine/ledger/ledger_book.h"
#include "talvero_engine/ledger/ledger_column.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace valnor {

class Account_description;

// Debit/credit form: bilagsnr, dato, tekst, til (debet), fra (kredit), saldo debet, saldo
// kredit, postnummer, postdato. Signed form: bilagsnr, dato, tekst, bevægelse, saldo,
// postnummer, postdato. Zero amounts and balances read "0,00", in the debit column.
//
// The running balance starts at the balance of every entry before the period; entries after
// it count nowhere. For the debtor control account the entries are those of every invoice;
// a sum, text or unset account has none. The rows are computed once, their texts when asked.
class Account_sheet_rows : public Row_source {
public:
  // A sheet without rows, as shown while a field names no account or no date.
  explicit Account_sheet_rows(bool signed_amounts);
  // The journal must stay as it is while the rows live. Throws std::range_error "Money: value
  // too large" when a balance does not fit in an amount.
  Account_sheet_rows(const Ledger_book& book, const Account_sheet_scope& scope);

  int row_count() const override { return static_cast<int>(positions_.size()) + (opening_ ? 1 : 0); }
  int column_count() const override { return static_cast<int>(columns().size()); }
  Source_cell cell(int row, int column) const override;
  // Of every column of fixed width: its longest text in the sheet.
  std::string widest_text(int column) const override;
  // Of the text and the posting stamp: the widest of the entries shown, measured when asked.
  std::string widest_drawn_text(int column, Text_measure& measure) const override;

  const std::vector<Source_column>& columns() const;
  bool signed_amounts() const { return signed_amounts_; }
  // Whether the cell lies in the sheet; a remembered cursor cell that does not goes to (0, 0).
  bool contains(int row, int column) const;

  // The entry a row shows; none for the opening balance row or a row outside the sheet.
  std::optional<Journal_entry> entry(int row) const;
  // The voucher of the row, for the jumps to the journal and to the voucher files; unset on
  // the opening balance row and outside the sheet.
  Transaction_or_invoice_number transaction_number(int row) const;

private:
  // The row's position in the journal; none for the opening balance row.
  std::optional<std::uint32_t> position(int row) const;
  const Journal_entries::Number_texts& number_texts() const;

  bool signed_amounts_;
  const Journal_entries* entries_ = nullptr;
  Simple_date from_date_;
  // The balance of the entries before the period, when there are any.
  std::optional<Money> opening_;
  std::vector<std::uint32_t> positions_;
  std::vector<Money> balances_;
  Amount_extremes amounts_;
  // The opening balance among them.
  Amount_extremes balance_extremes_;
  // Found when first asked for, as a sheet is made more often than its widths are asked.
  mutable std::optional<Journal_entries::Number_texts> number_texts_;
};

// The two heading lines of a sheet's printout: "Konto <number>: <name>" and "<from> til <to>
// <book name>", an open end of the period written as the empty text.
std::vector<std::string> account_sheet_headings(const std::string& book_name, const Account_description& account,
                                                const Account_sheet_scope& scope);

}  // namespace valnor
