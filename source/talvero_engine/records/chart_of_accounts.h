#pragma once
// The chart of accounts of a book: its accounts by number, the index of their names and
// shortcuts, the questions asked of it, and the file "kontoplan.csv" that holds it.

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "talvero_engine/records/account_description.h"

#include <filesystem>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace valnor {

class Chart_of_accounts {
public:
  using Accounts = std::map<Account_number, Account_description>;

  Chart_of_accounts() = default;

  // Reads a chart in the "kontoplan.csv" format from any file, without a checksum: the
  // installation's standard charts, another book's chart, a file of the user's. Throws
  // std::runtime_error "Fejl ved læsning af fil med kontoplan, \"<path>\":\n<reason>".
  explicit Chart_of_accounts(const std::filesystem::path& path);

  // Every account, in ascending number order.
  const Accounts& account_descriptions() const { return account_descriptions_; }

  // Adds a valid account whose number is new. For accounts other than text accounts, the name
  // and a non-empty shortcut must be new keys (and differ from each other). Throws
  // std::runtime_error "Konto <n> findes allerede i kontoplanen" or "Navnet \"<text>\" er
  // allerede brugt til konto <n>"; a refused account leaves the chart as it was.
  void add_account(const Account_description& new_account);

  // Replaces the account with the same number, which must exist. A changed name or shortcut
  // must be a new key, even when only its letter case changed. Throws as add_account; a
  // refused change leaves the chart as it was.
  void update_account(const Account_description& updated_account);

  // Removes the account and its keys; a number that is not in the chart changes nothing.
  void delete_account(Account_number number);

  // A chart where an operating account follows a status account in number order confuses the
  // year-end close. Names the first such pair; empty when there is none.
  std::string plausibility_warning() const;

  // The account whose name or shortcut has the key of the text; unset when none has.
  Account_number account_number_for_name_or_shortcut(std::string_view text) const;

  // A copy of the account with this account number; the default account for an invoice
  // number, an unset number or a number that is not in the chart.
  Account_description find_account(const Account_or_invoice_number& number) const;

  // The account that a typed text means: a name or shortcut first, then the number the text
  // begins with. So when an account has the shortcut "10", the text "10" means that account.
  Account_description find_account_by_text(std::string_view text) const;

  // What a typed account field holds. With allow_invoice, "F" or "f" and a digit make an
  // invoice number (unset when out of range) without consulting the chart; otherwise the
  // account number of find_account_by_text, unset when the text names no account.
  Account_or_invoice_number account_or_invoice_number_from_text(std::string_view text, bool allow_invoice) const;

  // Navigation among the accounts that take postings (income, expense, asset, liability);
  // an unset number lies below every account. Unset when there is no such account.
  Account_number next_posting_account(Account_number number) const;
  Account_number previous_posting_account(Account_number number) const;
  Account_number first_posting_account() const;
  Account_number last_posting_account() const;

  // The greatest account number below the given one, of any kind; unset when there is none.
  Account_number previous_account_number(Account_number number) const;

private:
  void check_key(const std::string& text) const;

  Accounts account_descriptions_;
  // Names and shortcuts of all accounts but text accounts, in one key space.
  std::map<std::string, Account_number> name_index_;
};

// Reads a chart in the "kontoplan.csv" format. Line 1 is a header and is skipped; blank lines
// are skipped but counted. A bad row throws std::runtime_error "Fejl ved behandling af linie
// <n> af kontoplan: <reason>"; the CSV reader's own errors pass unchanged; a stream gone bad
// throws "Fejl ved læsning af kontoplan".
Chart_of_accounts read_chart_of_accounts(std::istream& input);

// Writes the header and one row per account in number order, ';' between quoted fields.
// Throws std::runtime_error "Fejl under skrivning af kontoplan" when the header could not be
// written and "Fejl ved skrivning af kontoplan" when a row could not.
std::ostream& write_chart_of_accounts(std::ostream& output, const Chart_of_accounts& chart);

// The book's own "kontoplan.csv", read only when its checksum file vouches for it. Throws
// std::runtime_error "Fejl ved læsning af fil med kontoplan, \"<path>\":\n<reason>".
Chart_of_accounts read_chart_of_accounts_file(const std::filesystem::path& path);

// Replaces the book's "kontoplan.csv" and its checksum file together, or leaves both as they
// were. Throws (and logs) std::runtime_error "Fejl ved skrivning af kontoplan til filen
// \"<path>\": <reason>", the reason "filen kunne ikke oprettes" when the file cannot be made.
void write_chart_of_accounts_file(const std::filesystem::path& path, const Chart_of_accounts& chart);

}  // namespace valnor
