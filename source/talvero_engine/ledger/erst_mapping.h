#pragma once
// A book's balances summed per account of the authority's (ERST) standard chart and rounded to
// whole kroner, the rounding difference put on the chart's row "Øreafrunding/kassedifferencer"
// so that the rounded figures add up to zero, as the balances of a balanced book do.

#include "core/bounded_int.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/erst_chart.h"

#include <map>
#include <string>
#include <vector>

namespace valnor {

class Journal;
struct Book_accounts;

struct Account_balance {
  Account_description account;
  Money balance;
};

// One standard account with the book's accounts mapped to it, or the rounding row.
struct Erst_account_record {
  // The standard chart's row: number, mark and text.
  Erst_account erst_account;
  // In the order they were added, which is chart order.
  std::vector<Account_balance> accounts;
  // The sum of their balances; not valid while none is added, as for a rounding row that
  // only takes the rounding difference.
  Money balance;
  // The balance in whole kroner, halves away from zero; for the rounding row, what makes all
  // rounded balances add up to zero.
  Money rounded_balance;

  // The rounded balance as whole kroner: "-501", "0", no grouping.
  std::string rounded_kroner_text() const;
};

// By standard account number, ascending.
using Erst_account_records = std::map<Erst_account_number, Erst_account_record>;

// Filled account by account, then asked for its records. All amounts keep the journal's sign:
// debit positive, credit negative.
class Erst_mapping {
public:
  // Works on its own copy of the chart.
  explicit Erst_mapping(const Erst_chart& chart);

  // Adds a regular account with its balance to the standard account its ERST number names.
  // Throws std::runtime_error "Konto <n>: ingen ERST-konto angivet" for an account without an
  // ERST number, the chart's refusal ("Konto <n> henviser til ERST-konto <e>, der ...") for one
  // it may not be mapped to, and std::range_error when the sum no longer fits an amount. A
  // refused account leaves the mapping as it was.
  void add_account(Account_description account, const Money& balance);

  // The records with their rounded balances, and the rounding row always among them. The
  // mapping does not change.
  Erst_account_records get_account_records() const;

private:
  Erst_chart chart_;
  Erst_account_records records_;
};

// What the balance view's ERST overview makes of a book: the records, or every account that
// stops them.
struct Erst_overview {
  // One line ending in "\n" for each account that could not be mapped, in account order;
  // empty when every account was mapped.
  std::string refusals;
  // Filled only when nothing was refused.
  Erst_account_records records;
};

// Maps every regular account that has entries up to the last day, with its balance at the end
// of that day, onto the standard chart. Accounts without entries take no part, so they need
// no ERST number. Throws std::range_error when a balance does not fit an amount.
Erst_overview erst_overview(const Journal& journal, const Book_accounts& accounts, const Simple_date& last_day,
                            const Erst_chart& chart);

}  // namespace valnor
