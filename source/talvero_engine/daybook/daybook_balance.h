#pragma once
// What the daybook view shows under its table while the user types: whether the lines
// balance, and what the accounts marked "Saldo i kladdevindue" would stand at once the lines
// are posted. The VAT code a line's account proposes is decided here too.

#include "core/bounded_int.h"
#include "core/money.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/daybook_entry.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace valnor {

class Book;

struct Shown_account_balance {
  Account_description account;
  // As posted; a balance that is not valid counts as a valid zero.
  Money journal_balance{0};
  // After the daybook's lines.
  Money running_balance{0};
};

using Shown_account_balances = std::map<Account_number, Shown_account_balance>;

// The accounts with the flag, each at its journal balance. The journal is asked once per
// account: filling the view's table calls this, a change of one cell does not.
Shown_account_balances shown_account_balances(const Book& book);

struct Daybook_balance {
  // The sum of the amounts of the lines that lack an account or a contra account: zero
  // exactly when the daybook is in balance.
  Money imbalance{0};
  Shown_account_balances balances;
  // The VAT codes the lines get (line index, code): the account's own code where the VAT
  // field is empty, and an empty field where the line names no account.
  std::vector<std::pair<std::size_t, std::string>> vat_code_changes;
  // The amounts the posting would refuse, each as the posting's check names it
  // ("Kassekladde linje 3: \"99999999999999\" er ikke et gyldigt beløb - …"), in line
  // order. Such an amount adds nothing to the figures above, so while any is left the
  // daybook cannot be said to balance.
  std::vector<std::string> refused_amounts;
};

// Recomputes from the lines' texts as the table holds them in their plain forms. A line's
// amount is its debit less its credit; an amount is what the posting takes for one
// (typed_amount), and one it would refuse counts as zero and is named. VAT is
// taken out of the amount on the account's side only, at the rate of the line's date (today
// when the date does not read); the contra account gets the whole amount. The running
// balances start again from the journal balances.
Daybook_balance recompute_daybook_balance(const Book& book, const std::vector<Daybook_entry>& lines,
                                          Shown_account_balances balances);

}  // namespace valnor
