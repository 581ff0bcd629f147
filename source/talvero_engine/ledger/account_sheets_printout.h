#pragma once
// What the printout of the account sheets of a range of accounts holds: one sheet for each
// account of the range that has entries, each with heading lines of its own.

#include "core/bounded_int.h"
#include "talvero_engine/ledger/account_sheet_rows.h"
#include "talvero_engine/ledger/account_sheet_scope.h"
#include "talvero_engine/ledger/ledger_book.h"

#include <string>
#include <string_view>
#include <vector>

namespace valnor {

// The fields of the dialogue "Udskriv kontokort fra-til" as the user typed them.
struct Account_sheets_request {
  std::string from_account;
  std::string to_account;
  std::string from_date;
  std::string to_date;
  bool signed_amounts = false;
};

class Account_sheets_printout {
public:
  // An account field names an account by its shortcut, name or number; one that names none
  // sets no lower bound ("Fra konto") or selects no account ("Til konto"). The dates must be
  // dates, the first not after the last: otherwise throws std::runtime_error "\"Fra dato\" er
  // ikke valid" or "\"Til dato\" er ikke valid" (a first date after the last is not valid).
  // Accounts without any entry in the journal, whatever their dates, have no sheet.
  Account_sheets_printout(const Ledger_book& book, const Account_sheets_request& request);

  // The accounts whose sheets are printed, in number order.
  const std::vector<Account_number>& accounts() const { return accounts_; }
  // "Konto <number>: <name>" and "<from> til <to> <book name>".
  std::vector<std::string> headings(Account_number account) const;
  // Throws std::range_error "Money: value too large" when a balance does not fit.
  Account_sheet_rows rows(Account_number account) const;

private:
  Ledger_book book_;
  Account_sheet_scope period_;
  std::vector<Account_number> accounts_;
};

}  // namespace valnor
