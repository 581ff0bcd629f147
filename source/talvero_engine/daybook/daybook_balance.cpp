#include "talvero_engine/daybook/daybook_balance.h"

#include "core/account_or_invoice_number.h"
#include "core/simple_date.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/records/vat_code_spec.h"

#include <optional>
#include <stdexcept>

namespace valnor {

namespace {

// An amount field that is empty, or that the posting would refuse, adds nothing; the refusal
// is named with the line's number counted from 1, as the check names it.
Money amount_of(const std::string& text, std::size_t index, std::vector<std::string>& refused) {
  try {
    const Money amount = typed_amount(text);
    return amount.is_valid() ? amount : Money(0);
  } catch (const std::invalid_argument& error) {
    refused.emplace_back(Journal::daybook_error(error.what(), static_cast<int>(index) + 1).what());
    return Money(0);
  }
}

// The account a konto field names: an account of the chart by its number, or for an invoice
// the debtor control account.
std::optional<Account_description> account_of(const Book& book, const std::string& text) {
  const Account_or_invoice_number number(text);
  if (number.is_invoice()) {
    if (!number.is_valid() || !book.debtor_accounting_is_used()) return std::nullopt;
    return book.get_debtor_account();
  }
  const Account_description account = book.chart_of_accounts().find_account(number);
  if (!account.is_valid()) return std::nullopt;
  return account;
}

void add_to(Shown_account_balances& balances, Account_number account, const Money& amount) {
  if (const auto found = balances.find(account); found != balances.end()) found->second.running_balance += amount;
}

}  // namespace

Shown_account_balances shown_account_balances(const Book& book) {
  Shown_account_balances balances;
  for (const auto& [number, account] : book.chart_of_accounts().account_descriptions()) {
    if (!account.show_balance()) continue;
    Money balance = book.get_balance(Account_or_invoice_number(number));
    if (!balance.is_valid()) balance = Money(0);
    balances.emplace(number, Shown_account_balance{account, balance, balance});
  }
  return balances;
}

Daybook_balance recompute_daybook_balance(const Book& book, const std::vector<Daybook_entry>& lines,
                                          Shown_account_balances balances) {
  Daybook_balance result;
  for (auto& [number, shown] : balances) shown.running_balance = shown.journal_balance;
  result.balances = std::move(balances);
  const Chart_of_accounts& chart = book.chart_of_accounts();

  for (std::size_t index = 0; index < lines.size(); ++index) {
    const Daybook_entry& line = lines[index];
    const Money amount = amount_of(line.til_debet, index, result.refused_amounts) -
                         amount_of(line.fra_kredit, index, result.refused_amounts);
    result.imbalance += amount;

    const std::optional<Account_description> account = account_of(book, line.konto);
    const Account_description contra = chart.find_account_by_text(line.modkonto);

    // A VAT code stands only on a line with an account, which proposes its own.
    std::string vat_code = line.moms;
    if (account && vat_code.empty() && !account->vat_code().empty()) {
      vat_code = account->vat_code();
      result.vat_code_changes.emplace_back(index, vat_code);
    } else if (!account && !vat_code.empty()) {
      vat_code.clear();
      result.vat_code_changes.emplace_back(index, vat_code);
    }

    Money net = amount;
    if (const std::string code = normalize_vat_code(vat_code); book.vat_codes().is_defined(code)) {
      Simple_date date = Simple_date::parse_or_zero(line.dato);
      if (!date.is_valid()) date = Simple_date::today();
      const Vat_code_spec spec = book.vat_codes().spec_for(code, date);
      if (spec.rate != 0) {
        const Money vat = vat_in_gross_amount(spec, amount);
        add_to(result.balances, chart.find_account_by_text(spec.vat_account).number(), vat);
        net -= vat;
      }
    }
    if (account) add_to(result.balances, account->number(), net);

    // A line with both sides balances itself.
    if (account && contra.is_valid()) {
      result.imbalance -= amount;
      add_to(result.balances, contra.number(), -amount);
    }
  }
  return result;
}

}  // namespace valnor
