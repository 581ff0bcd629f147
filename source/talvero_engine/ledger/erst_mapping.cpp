/*
 * Sums book balances per ERST standard account. add_account checks each regular account against a
 * copy of the chart and files it under its ERST number. get_account_records copies the records,
 * rounds each balance and puts the rounding difference on the chart's rounding row, then checks
 * that the rounded total is zero. erst_overview runs this over a book's chart, collecting refusal
 * messages instead of stopping, and returns records only when none was refused.
 */
#include "talvero_engine/ledger/erst_mapping.h"

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/ledger/period_balances.h"
#include "talvero_engine/records/chart_of_accounts.h"

#include <stdexcept>
#include <utility>

namespace valnor {

std::string Erst_account_record::rounded_kroner_text() const { return std::to_string(rounded_balance.whole()); }

Erst_mapping::Erst_mapping(const Erst_chart& chart) : chart_(chart) {
  // A valid rounding row is required because get_account_records always writes to it.
  check_precondition(chart_.rounding_row().is_valid(), "Erst_mapping::Erst_mapping", "chart.rounding_row().is_valid()");
}

void Erst_mapping::add_account(Account_description account, const Money& balance) {
  const Erst_account_number erst_number = account.erst_account_number();
  if (!erst_number.is_valid())
    throw std::runtime_error(Message_builder() << "Konto " << account.number() << ": ingen ERST-konto angivet");
  // The chart's check may throw; it runs before the records are touched.
  chart_.check_account(account);
  logging::log_debug() << "added erst " << erst_number << ", account " << account.number() << ", balance " << balance;
  // Everything that can fail comes before the first change, so a refusal changes nothing.
  const auto found = records_.find(erst_number);
  if (found == records_.end()) {
    // A new record starts with the first balance as its sum; rounded_balance is only set in
    // get_account_records.
    Erst_account_record record{chart_.get_account(erst_number), {}, balance, Money()};
    record.accounts.push_back({std::move(account), balance});
    records_.emplace(erst_number, std::move(record));
    return;
  }
  Erst_account_record& record = found->second;
  // The sum is computed before the account is appended. If the addition throws, the record keeps
  // both its account list and its balance unchanged.
  const Money sum = record.balance + balance;
  record.accounts.push_back({std::move(account), balance});
  record.balance = sum;
}

// The rounding row takes its own rounded balance less the sum of all rounded balances, its own
// included, so the rounded balances of the result always add up to zero.
Erst_account_records Erst_mapping::get_account_records() const {
  Erst_account_records result;
  Money rounded_sum(0);
  for (const auto& [number, record] : records_) {
    // records_ is iterated in ascending order, so each copy is inserted at the end of result.
    Erst_account_record& copy = result.emplace_hint(result.end(), number, record)->second;
    copy.rounded_balance = record.balance.rounded_to_whole();
    logging::log_debug() << "erst " << number << " balance " << record.balance << ", rounded balance "
                         << copy.rounded_balance;
    rounded_sum += copy.rounded_balance;
  }
  // operator[] adds the rounding row if no account was mapped to it. Example: rounding row at 0.30
  // rounds to 0, others 100.40 to 100 and -100.70 to -101. The rounded sum is -1, so the rounding
  // row becomes 0 - (-1) = 1, and 100 - 101 + 1 = 0.
  Erst_account_record& rounding = result[chart_.rounding_row()];
  rounding.erst_account = chart_.get_account(chart_.rounding_row());
  rounding.rounded_balance -= rounded_sum;

  Money check_balance(0);
  // The total is summed again over the finished result to check the invariant after the rounding
  // row is adjusted.
  for (const auto& [number, record] : result) {
    logging::log_debug() << "erst account " << number << ", '" << record.erst_account.text
                         << "' balance: " << record.balance << ", rounded " << record.rounded_balance;
    check_balance += record.rounded_balance;
  }
  logging::log_debug() << "rounded balance sum: " << check_balance;
  check_invariant(check_balance == Money(0), "get_account_records", "check_balance == Money{0.}");
  return result;
}

Erst_overview erst_overview(const Journal& journal, const Book_accounts& accounts, const Simple_date& last_day,
                            const Erst_chart& chart) {
  Erst_overview overview;
  Erst_mapping mapping(chart);
  // The last day serves as both ends of the period; only the balance at its end is used.
  const Period_balances balances(journal, accounts, last_day, last_day);
  for (const auto& [number, account] : accounts.chart.account_descriptions()) {
    if (!account.is_posting_account()) continue;
    const Money balance = balances.of(account).balance;
    // No entries up to the last day, so the account takes no part and needs no ERST number.
    if (!balance.is_valid()) continue;
    try {
      mapping.add_account(account, balance);
    } catch (const std::runtime_error& error) {
      overview.refusals += error.what();
      overview.refusals += '\n';
    }
  }
  // Any refusal leaves records empty, even though the other accounts were mapped.
  if (overview.refusals.empty()) overview.records = mapping.get_account_records();
  return overview;
}

}  // namespace valnor
