#pragma once
// One account of a chart of accounts, the rules that make it valid, and its row in "kontoplan.csv".

#include "core/bounded_int.h"
#include "core/csv.h"
#include "talvero_engine/records/account_type.h"

#include <string>

namespace valnor {

// Throws std::runtime_error "\"<text>\" er ikke et gyldigt kontonummer" when the text gives no
// number from 1 to 99999 (an empty text included).
Account_number parse_account_number(const std::string& text);

// An empty text gives an unset number: an account need not be mapped to the standard chart.
// Throws std::runtime_error "\"<text>\" er ikke et gyldigt ERST-kontonummer" for any other text
// that gives no number from 1 to 9999.
Erst_account_number parse_erst_account_number(const std::string& text);

class Account_description {
public:
  // Unset number, empty texts, a text account: the answer of every lookup that finds nothing.
  Account_description() = default;

  // The account as the user (or the program) defines it. The show-balance flag is kept only for
  // regular accounts. Throws std::runtime_error with the first rule broken:
  //   "Ugyldigt kontonummer", "Kontonavn mangler", "Genvej kan ikke angives for Tekst konti",
  //   "Sum-fra er ikke lavere end kontonummeret for Sumkontoen", "Sum-fra kan kun angives for
  //   sumkonti", "Sumkonto mangler sum-fra kontonummer";
  // and "<Kontonavn|Genvej|Momskode> kan ikke gemmes i kontoplanen: <reason>" for a text that
  // the book file would not give back unchanged (blanks at the ends, control characters,
  // over-long text).
  Account_description(Account_number number, const std::string& name, Account_type type,
                      const std::string& shortcut, const std::string& vat_code, Account_number sum_from,
                      bool show_balance, Erst_account_number erst_account_number);

  // Valid exactly when the number is set; the chart holds valid accounts only.
  bool is_valid() const { return number_.is_valid(); }

  Account_number number() const { return number_; }
  const std::string& name() const { return name_; }
  Account_type type() const { return type_; }
  const std::string& shortcut() const { return shortcut_; }
  const std::string& vat_code() const { return vat_code_; }
  // Set only on sum accounts, where it is below the account's own number.
  Account_number sum_from() const { return sum_from_; }
  // "Saldo i kladdevindue": the daybook view shows this account's balance.
  bool show_balance() const { return show_balance_; }
  Erst_account_number erst_account_number() const { return erst_account_number_; }

  bool is_sum_account() const { return is_sum_account_type(type_); }
  // Income, expense, asset and liability accounts.
  bool is_posting_account() const { return is_regular_account_type(type_); }
  // "Driftkonto": income and expense.
  bool is_operating_account() const;
  // "Statuskonto": assets and liabilities, whose balances carry into the next period.
  bool is_status_account() const;
  // Expense and asset accounts, their sums, and the sum check.
  bool is_debit_side() const;

  friend Account_description account_from_row(const csv::Row& row);

private:
  Account_number number_;
  std::string name_;
  Account_type type_ = Account_type::text;
  std::string shortcut_;
  std::string vat_code_;
  Account_number sum_from_;
  bool show_balance_ = false;
  Erst_account_number erst_account_number_;
};

// One row of "kontoplan.csv" (number, name, type code, shortcut, VAT code, sum-from, show-balance
// mark, ERST number; a missing field reads as empty). Throws std::runtime_error with the first
// thing wrong with the row.
Account_description account_from_row(const csv::Row& row);

// The eight texts of the account's row, as account_from_row reads them back.
csv::Row account_to_row(const Account_description& account);

}  // namespace valnor
