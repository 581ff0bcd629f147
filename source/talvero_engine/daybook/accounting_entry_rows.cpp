#include "talvero_engine/daybook/accounting_entry_rows.h"

#include "core/debit_credit_text.h"
#include "talvero_engine/book/book.h"

#include <map>

namespace valnor {

std::vector<Accounting_entry_row> accounting_entry_rows(const Book& book, const std::vector<Posting>& postings) {
  std::vector<Accounting_entry_row> rows;
  rows.reserve(postings.size());
  std::map<Account_or_invoice_number, Money> balances;
  for (const Posting& posting : postings) {
    const bool invoice = posting.account.is_invoice();
    const Account_description account = book.chart_of_accounts().find_account(posting.account);
    const std::string name = invoice ? "Faktura " + posting.account.invoice_number().to_text() : account.name();

    std::string debit;
    std::string credit;
    if (posting.amount.amount() > 0)
      debit = posting.amount.to_text(false);
    else if (posting.amount.amount() < 0)
      credit = posting.amount.absolute_value().to_text(false);
    else if (invoice || account.is_debit_side())
      debit = posting.amount.to_text(false);
    else
      credit = posting.amount.to_text(false);

    auto [balance, first] = balances.try_emplace(posting.account);
    if (first) balance->second = book.get_balance(posting.account);
    balance->second += posting.amount;

    rows.push_back({posting.transaction.to_text(), posting.date.to_iso_text(), posting.text,
                    posting.account.to_text(), name, debit, credit, debit_credit_prefix(balance->second)});
  }
  return rows;
}

}  // namespace valnor
