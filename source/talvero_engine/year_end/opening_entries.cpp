#include "talvero_engine/year_end/opening_entries.h"

#include "core/debit_credit_text.h"
#include "core/message_builder.h"
#include "talvero_engine/book/book.h"

#include <stdexcept>
#include <string>

namespace valnor {

namespace {

// A balance that the journal has no entry for is nothing to carry.
Money balance_of(const Book& book, const Account_or_invoice_number& number) {
  const Money balance = book.get_balance(number);
  return balance.is_valid() ? balance : Money(0);
}

Daybook_entry carried(const Simple_date& start, std::string tekst, std::string konto, const Money& balance) {
  Daybook_entry entry{"1", start.to_iso_text(), std::move(tekst), std::move(konto), "", "", "", ""};
  if (balance.is_null()) {
    entry.til_debet = entry.fra_kredit = balance.to_text(false);
  } else {
    (balance.is_negative() ? entry.fra_kredit : entry.til_debet) = balance.to_text(false);
  }
  return entry;
}

std::string imbalance_message(const Money& imbalance) {
  return Message_builder()
         << "Primoposterne til det ny regnskab balancerer ikke!\n\nUbalancen er " << debit_credit_prefix(imbalance)
         << "\n\nProblemet skyldes formentlig, at der er en fejl i kontoplanen,\neller der kan være en fejl i "
            "Talvero\nKontrollér om der eventuelt findes aktiv-/passiv- konti i driftdelen\naf kontoplanen, eller "
            "indtægt-/omkostning- konti i statusdelen\nSe eventuelt efter en konto, hvis saldo svarer til "
            "ubalancen\n";
}

}  // namespace

// The status accounts and the open invoices hold the balance sheet; the period's result is
// what the operating accounts add up to. Together they balance exactly when every account
// that takes postings is either carried or summed into the result, which a chart with an
// asset among its operating accounts breaks: the imbalance then names the amount to look for.
Opening_entries opening_entries(const Book& closing, const Simple_date& start) {
  const Account_description result_account = closing.get_result_account();
  const Account_description carried_result_account = closing.get_carried_result_account();
  Opening_entries entries;
  Money total(0);
  for (const auto& [number, account] : closing.chart_of_accounts().account_descriptions()) {
    if (!account.is_status_account() || closing.is_debtor_account(number)) continue;
    const Money balance = balance_of(closing, number);
    if (balance.is_null()) continue;
    total += balance;
    entries.daybook.push_back(carried(start, "overført", number.to_text(), balance));
  }
  for (const auto& [number, invoice] : closing.invoices()) {
    const Money balance = balance_of(closing, number);
    if (balance.is_null()) continue;
    entries.invoices.add(invoice);
    total += balance;
    entries.daybook.push_back(carried(start, "overført " + number.to_text(), number.to_text(), balance));
  }
  const Money result = balance_of(closing, result_account.number());
  total += result;
  entries.daybook.push_back(carried(start, "overført", carried_result_account.number().to_text(), result));
  if (!total.is_null()) throw std::runtime_error(imbalance_message(total));
  return entries;
}

}  // namespace valnor
