#pragma once
// A small book for the ledger views' tests: a chart with posting, sum and text accounts, and a
// journal posted transaction by transaction, each against the bank.

#include "talvero_engine/account_test_support.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/ledger/ledger_book.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/vouchers/vouchers.h"

#include <string>
#include <vector>

namespace valnor::testing {

// Posting accounts 1000, 1020, 2000, 3000, 5000 (the bank), 5600 (the debtor control account
// where one is used) and 6000; a heading at 1010, the income sum 1999 and the liability sum 6900.
inline Chart_of_accounts ledger_chart() {
  Chart_of_accounts chart;
  chart.add_account(account(1000, "Salg", Account_type::income));
  chart.add_account(account(1010, "Overskrift", Account_type::text));
  chart.add_account(account(1020, "Andet salg", Account_type::income));
  chart.add_account(account(1999, "Indtægter i alt", Account_type::income_sum, "", 1000));
  chart.add_account(account(2000, "Varekøb", Account_type::expense));
  chart.add_account(account(3000, "Husleje", Account_type::expense));
  chart.add_account(account(5000, "Bank", Account_type::asset));
  chart.add_account(account(5600, "Debitorer", Account_type::asset));
  chart.add_account(account(6000, "Egenkapital", Account_type::liability));
  chart.add_account(account(6900, "Passiver i alt", Account_type::liability_sum, "", 6000));
  return chart;
}

inline Account_or_invoice_number konto(int number) { return Account_number(number); }
inline Account_or_invoice_number faktura(int number) { return Invoice_number(number); }
inline Transaction_or_invoice_number bilag(int number) { return Transaction_number(number); }
inline Transaction_or_invoice_number fakturabilag(int number) { return Invoice_number(number); }

// One book: a chart, a journal the test posts to, and no voucher files.
struct Ledger_fixture {
  Chart_of_accounts chart = ledger_chart();
  Journal journal;
  Vouchers vouchers;
  Account_number debtor_account;

  // The amount in kroner on the account, against the bank; the text names the voucher.
  void post(Transaction_or_invoice_number voucher, Simple_date date, Account_or_invoice_number account,
            double kroner, std::string text = "") {
    if (text.empty()) text = "bilag " + voucher.to_text();
    const Money amount(kroner);
    post_lines({Posting{voucher, date, text, account, amount}, Posting{voucher, date, text, konto(5000), -amount}});
  }

  void post_lines(const std::vector<Posting>& postings) {
    std::vector<Posted_daybook_entry> posted;
    journal.add([&](const Journal&) { return postings; }, {}, posted);
  }

  Ledger_book book() const {
    return {journal, chart, vouchers, debtor_account, "Testbog", Simple_date(2024, 1, 1), Simple_date(2024, 12, 31)};
  }
};

}  // namespace valnor::testing
