#pragma once
// The overview of the ERST report: for each standard account, the book's accounts that feed
// it with their balances, then the standard account with their sum and the sum in whole kroner.

#include "core/row_source.h"
#include "talvero_engine/ledger/erst_mapping.h"

#include <cstddef>
#include <vector>

namespace valnor {

// Six columns: ERST konto, ERST kontonavn, konto, kontonavn, saldo, ERST saldo. For each record
// in standard account order, one row per book account (number, name, signed balance), then the
// standard account's row (number, text, the signed sum, empty for a rounding row without
// accounts, and the rounded sum as whole kroner).
class Erst_report_rows : public Row_source {
public:
  explicit Erst_report_rows(Erst_account_records records);
  // The rows point into the records it holds.
  Erst_report_rows(const Erst_report_rows&) = delete;
  Erst_report_rows& operator=(const Erst_report_rows&) = delete;

  int row_count() const override;
  int column_count() const override;
  Source_cell cell(int row, int column) const override;

  static const std::vector<Source_column>& columns();
  // What the report file is written from.
  const Erst_account_records& records() const { return records_; }

private:
  struct Row {
    const Erst_account_record* record;
    // Of the record's accounts; none for the standard account's own row.
    const Account_balance* account;
  };

  Erst_account_records records_;
  std::vector<Row> rows_;
};

}  // namespace valnor
