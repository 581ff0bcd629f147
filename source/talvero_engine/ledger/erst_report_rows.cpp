/*
 * Flattens the held records into one row list at construction and answers each cell by checking
 * whether its row points at a book account or only at a record. Rows hold pointers into records_,
 * and records_ is not changed after the constructor, so those pointers stay valid while the object
 * lives.
 */
#include "talvero_engine/ledger/erst_report_rows.h"

#include "core/checks.h"

#include <utility>

namespace valnor {

// Each record gives its account rows first, in the order of record.accounts, and its own row last,
// so a record with no accounts still gets one row. A record with two accounts makes three rows:
// account, account, record.
Erst_report_rows::Erst_report_rows(Erst_account_records records) : records_(std::move(records)) {
  for (const auto& [number, record] : records_) {
    for (const Account_balance& account : record.accounts) rows_.push_back({&record, &account});
    rows_.push_back({&record, nullptr});
  }
}

const std::vector<Source_column>& Erst_report_rows::columns() {
  // A function-local static, built on the first call and shared by every instance.
  static const std::vector<Source_column> definitions = {
      {"ERST", "konto", Cell_alignment::right, 9},     {"ERST", "kontonavn", Cell_alignment::left, -25},
      {"konto", "", Cell_alignment::right, 9},         {"kontonavn", "", Cell_alignment::left, -25},
      {"saldo", "", Cell_alignment::right, 14},        {"ERST", "saldo", Cell_alignment::right, 14},
  };
  return definitions;
}


int Erst_report_rows::row_count() const { return static_cast<int>(rows_.size()); }

int Erst_report_rows::column_count() const { return static_cast<int>(columns().size()); }

Source_cell Erst_report_rows::cell(int row, int column) const {
  check_precondition(row >= 0 && row < row_count() && column >= 0 && column < column_count(),
                     "Erst_report_rows::cell", "row and column within the counts");
  const Row& found = rows_[static_cast<std::size_t>(row)];
  Source_cell cell{{}, columns()[static_cast<std::size_t>(column)].alignment};
  // An account row fills only columns 2 to 4 and a record row only columns 0, 1, 4 and 5. Any
  // other column keeps the empty text with the column's alignment.
  if (found.account != nullptr) {
    if (column == 2) cell.text = found.account->account.number().to_text();
    if (column == 3) cell.text = found.account->account.name();
    if (column == 4) cell.text = found.account->balance.to_signed_text();
  } else {
    const Erst_account_record& record = *found.record;
    if (column == 0) cell.text = record.erst_account.number.to_text();
    if (column == 1) cell.text = record.erst_account.text;
    if (column == 4) cell.text = record.balance.to_signed_text();
    if (column == 5) cell.text = record.rounded_kroner_text();
  }
  return cell;
}

}  // namespace valnor
