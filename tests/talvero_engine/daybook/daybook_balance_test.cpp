/*
 * Tests recompute_daybook_balance. It takes a book, the daybook's lines and the starting balances
 * from shown_account_balances. It gives the imbalance, each shown account's running balance, the
 * VAT code changes per line and the texts of refused amounts. Running balances start at the
 * journal balances, and the lines move them on. Balances are compared as texts with a D or K side
 * from debit_credit_prefix, so a zero shows as 0,00 with no side. The default fixture shows the
 * accounts 1100, 5300, 5310 and 5810, so the expected maps list these four.
 */
#include "talvero_engine/daybook/daybook_balance.h"

#include "core/debit_credit_text.h"
#include "support/expect_error.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/daybook/daybook_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Daybook_book;

// Each shown account's running balance as "D 100,00" text.
std::map<int, std::string> running(const Daybook_balance& balance) {
  // The keys are turned into int, so the expected maps can be written with plain numbers.
  std::map<int, std::string> texts;
  for (const auto& [number, shown] : balance.balances)
    texts[static_cast<int>(number.value())] = debit_credit_prefix(shown.running_balance);
  return texts;
}

TEST(daybook_balance_test, shown_accounts_start_at_their_journal_balances) {
  Daybook_book fixture;
  fixture.post({{"1", "2024-03-05", "Salg", "5310", "", "1.250,00", "", "1100"}});
  const Shown_account_balances balances = shown_account_balances(fixture.book);
  std::map<int, std::string> journal;
  for (const auto& [number, shown] : balances) journal[static_cast<int>(number.value())] = debit_credit_prefix(shown.journal_balance);
  // The sale was entered without VAT: the whole amount is income.
  EXPECT_EQ(journal, (std::map<int, std::string>{{1100, "K 1.250,00"}, {5300, "0,00"}, {5310, "D 1.250,00"}, {5810, "0,00"}}));
  // With no lines, the running balances are the journal's and the daybook is in balance.
  const Daybook_balance empty = recompute_daybook_balance(fixture.book, {}, balances);
  EXPECT_EQ(empty.imbalance, Money(0));
  EXPECT_EQ(running(empty), journal);
}

TEST(daybook_balance_test, recomputes_imbalance_vat_and_running_balances_per_line) {
  Daybook_book fixture;
  // Every case starts from the same balances of the empty book, so the cases do not affect one
  // another.
  const Shown_account_balances start = shown_account_balances(fixture.book);
  struct Case {
    const char* what;
    std::vector<Daybook_entry> lines;
    Money imbalance;
    std::map<int, std::string> balances;
    std::vector<std::pair<std::size_t, std::string>> vat_codes;
  };
  // In the first case the line has no VAT code, so the account's S25 is filled in and reported for
  // line index 0. The 125,00 splits into 100,00 net on 1100 and 25,00 VAT on 5810, and the bank
  // 5310 takes all 125,00.
  const Case cases[] = {
      {"a sale with VAT: the account gets the net amount, the VAT account the VAT, the bank all of it",
       {{"1", "2024-03-05", "Salg", "1100", "", "", "125,00", "5310"}},
       Money(0),
       {{1100, "K 100,00"}, {5300, "0,00"}, {5310, "D 125,00"}, {5810, "K 25,00"}},
       {{0, "S25"}}},
      {"a line with an account only leaves its amount open; the next line's contra side closes it",
       {{"1", "2024-03-05", "Salg", "1100", "S25", "", "125,00", ""},
        {"1", "2024-03-05", "Salg", "", "", "125,00", "", ""}},
       Money(0),
       {{1100, "K 100,00"}, {5300, "0,00"}, {5310, "0,00"}, {5810, "K 25,00"}},
       {}},
      {"a line with an account only is out of balance by its amount",
       {{"1", "2024-03-05", "Salg", "1100", "S25", "", "125,00", ""}},
       Money(-125),
       {{1100, "K 100,00"}, {5300, "0,00"}, {5310, "0,00"}, {5810, "K 25,00"}},
       {}},
      {"a line with a contra account only changes no balance: it has no account",
       {{"1", "2024-03-05", "Indsat", "", "", "50,00", "", "5300"}},
       Money(50),
       {{1100, "0,00"}, {5300, "0,00"}, {5310, "0,00"}, {5810, "0,00"}},
       {}},
      {"the code \"-\" takes no VAT, and an amount that does not read counts as nothing",
       {{"1", "2024-03-05", "Salg", "1100", "-", "40,00", "tre", "5300"}},
       Money(0),
       {{1100, "D 40,00"}, {5300, "K 40,00"}, {5310, "0,00"}, {5810, "0,00"}},
       {}},
      {"a VAT code on a line without an account goes; an unknown account is no account",
       {{"1", "2024-03-05", "Salg", "99", "S25", "10,00", "", ""}},
       Money(10),
       {{1100, "0,00"}, {5300, "0,00"}, {5310, "0,00"}, {5810, "0,00"}},
       {{0, ""}}},
      {"a date that does not read takes the rate of today",
       {{"1", "i morgen", "Salg", "1100", "S25", "", "125,00", "5310"}},
       Money(0),
       {{1100, "K 100,00"}, {5300, "0,00"}, {5310, "D 125,00"}, {5810, "K 25,00"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Daybook_balance balance = recompute_daybook_balance(fixture.book, c.lines, start);
    // The sign follows the side left open: an uncovered credit of 125,00 gives -125, and an
    // uncovered debit of 50,00 gives +50.
    EXPECT_EQ(balance.imbalance, c.imbalance);
    EXPECT_EQ(running(balance), c.balances);
    // Each change pairs a line index, counted from zero, with the code the line should show. An
    // empty text removes a code.
    EXPECT_EQ(balance.vat_code_changes, c.vat_codes);
  }
}

// The balance lines and the posting agree on what an amount is: one the posting refuses is
// named in the check's own words and adds nothing, and the largest the posting takes counts.
TEST(daybook_balance_test, an_amount_the_posting_refuses_is_named_as_the_check_names_it) {
  Daybook_book fixture;
  // The first line holds exactly the largest amount allowed, the second a larger number without
  // separators, and the third a text.
  const std::vector<Daybook_entry> lines = {
      {"1", "2024-03-05", "Salg", "1100", "-", "", "10.000.000.000.000,00", "5310"},
      {"2", "2024-03-05", "Stort", "1100", "-", "99999999999999", "", ""},
      {"3", "2024-03-05", "Snavs", "1100", "-", "", "tre", ""},
  };
  const Daybook_balance balance = recompute_daybook_balance(fixture.book, lines, shown_account_balances(fixture.book));
  const std::string limit =
      " er ikke et gyldigt beløb - et beløb kan højst være 10.000.000.000.000,00 kr. og mindst "
      "-10.000.000.000.000,00 kr.";
  // Refused amounts name the daybook line counted from 1 and the text as typed. Only the amount
  // that is out of range also gets the limits.
  EXPECT_EQ(balance.refused_amounts, (std::vector<std::string>{"Kassekladde linje 2: \"99999999999999\"" + limit,
                                                               "Kassekladde linje 3: \"tre\" er ikke et gyldigt beløb"}));
  // Refused amounts add nothing, and the first line is balanced by its contra account, so the
  // imbalance is zero while 5310 counts the largest amount in full.
  EXPECT_EQ(balance.imbalance, Money(0));
  EXPECT_EQ(running(balance)[5310], "D 10.000.000.000.000,00");

  // The posting's own check throws with the same text as the first refused amount.
  const std::string checked = testing::message_of<Journal::daybook_error>([&] { fixture.book.check_daybook(lines, nullptr); });
  EXPECT_EQ(checked, balance.refused_amounts.front());
  // On its own, the largest amount allowed is not refused.
  EXPECT_TRUE(recompute_daybook_balance(fixture.book, {lines[0]}, shown_account_balances(fixture.book)).refused_amounts.empty());
}

TEST(daybook_balance_test, an_invoice_stands_for_the_debtor_account_only_with_debtor_accounting) {
  Chart_of_accounts chart = testing::chart_showing_sales();
  const Account_description debtors = chart.find_account(Account_or_invoice_number(Account_number(5220)));
  chart.update_account(Account_description(debtors.number(), debtors.name(), debtors.type(), debtors.shortcut(), "",
                                           Account_number(), true, debtors.erst_account_number()));
  testing::Book_content content = Daybook_book::with_chart(chart);
  content.debtor_settings.used = true;
  content.debtor_settings.debtor_account = Account_number(5220);
  content.debtor_settings.next_invoice_number = Invoice_number(1);
  Daybook_book fixture(content);
  // A payment of invoice F1, credited 500,00 with the bank 5310 as contra. With debtor accounting
  // on, the invoice stands for the debtor account 5220, which gets K 500,00 while the bank gets D
  // 500,00.
  const std::vector<Daybook_entry> payment = {{"1", "2024-03-05", "Betaling", "F1", "", "", "500,00", "5310"}};
  const Daybook_balance balance = recompute_daybook_balance(fixture.book, payment, shown_account_balances(fixture.book));
  EXPECT_EQ(balance.imbalance, Money(0));
  EXPECT_EQ(running(balance)[5220], "K 500,00");
  EXPECT_EQ(running(balance)[5310], "D 500,00");

  Daybook_book without_debtors;
  // Without debtor accounting, the same payment leaves -500,00 open, since F1 then stands for no
  // account.
  const Daybook_balance open = recompute_daybook_balance(without_debtors.book, payment, shown_account_balances(without_debtors.book));
  EXPECT_EQ(open.imbalance, Money(-500));
}

}  // namespace
}  // namespace valnor
