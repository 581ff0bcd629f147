#pragma once
// The authority's (ERST) standard chart of accounts, to which a book's figures are reported,
// and the check that an account of the book may be mapped to one of its rows.

#include "core/bounded_int.h"
#include "core/csv.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/account_type.h"
#include "talvero_engine/records/chart_of_accounts.h"

#include <filesystem>
#include <istream>
#include <map>
#include <string>

namespace valnor {

// One row of the standard chart.
struct Erst_account {
  Erst_account_number number;
  // A row with a mark ("Overskrift", "Sum ...") may not be the target of a mapping.
  std::string mark;
  std::string text;
};

// Number from column 1 (empty gives an unset number), mark from column 2, text from column 3.
// Throws std::runtime_error "\"<text>\" er ikke et gyldigt ERST-kontonummer".
Erst_account erst_account_from_row(const csv::Row& row);

class Erst_chart {
public:
  using Accounts = std::map<Erst_account_number, Erst_account>;

  // No rows and no sections.
  Erst_chart() = default;

  // Reads "ERST_kontoplan.csv". Throws std::runtime_error "Fejl ved læsning af fil med ERST
  // kontoplan, \"<path>\":\n<reason>".
  explicit Erst_chart(const std::filesystem::path& path);

  // Every line is a row (there is no header); blank lines are skipped but counted. Rows must
  // ascend, and "AKTIVER", "PASSIVER" and "Øreafrunding/kassedifferencer" must each appear
  // once. Throws std::runtime_error "Fejl ved behandling af linie <n> af ERST kontoplan:
  // <reason>", "Fejl ved læsning af ERST kontoplan" or "Problem i ERST kontoplan: '<row>' ikke
  // fundet"; the CSV reader's own errors pass unchanged.
  static Erst_chart read(std::istream& input);

  // Returns when an account of this number and type may be mapped to the row; an unset row
  // number always may. Throws std::runtime_error "Konto <n> henviser til ERST-konto <e>, der
  // ..." saying why not.
  void check_mapping(Account_number number, Account_type type, Erst_account_number erst_number) const;
  void check_account(const Account_description& account) const;
  // The accounts in number order; the first refusal ends the check.
  void check_chart_of_accounts(const Chart_of_accounts& chart) const;

  // A copy of the row, or a row with an unset number and empty texts.
  Erst_account get_account(Erst_account_number number) const;
  bool contains(Erst_account_number number) const { return accounts_.contains(number); }
  // Throws std::out_of_range for a number the chart lacks; test with contains first.
  const Erst_account& at(Erst_account_number number) const { return accounts_.at(number); }

  const Accounts& accounts() const { return accounts_; }
  // Rows below "AKTIVER" are result rows, rows up to "PASSIVER" assets, rows above it liabilities.
  Erst_account_number assets_row() const { return assets_row_; }
  Erst_account_number liabilities_row() const { return liabilities_row_; }
  // "Øreafrunding/kassedifferencer", which the report to the authority treats on its own.
  Erst_account_number rounding_row() const { return rounding_row_; }

private:
  Accounts accounts_;
  Erst_account_number assets_row_;
  Erst_account_number liabilities_row_;
  Erst_account_number rounding_row_;
};

}  // namespace valnor
