/*
 * Tests opening_entries, which takes a closing book and the next period's start and returns the
 * daybook lines that carry balances into the next book, together with the invoices still open.
 * Each test stores a posted journal with store_journal, reopens the book, and compares the result
 * with lines built by carried(). These tests cover: status balances and the result carried to
 * 5620, a result of nothing, open invoices in place of the debtor control account, and the error
 * thrown when the carried lines do not balance.
 */
#include "talvero_engine/year_end/opening_entries.h"

#include "support/expect_error.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/year_end/year_end_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;
using testing::expect_runtime_error;
using testing::store_journal;
using testing::year_of_trade;

// This is the first day of the next period; every expected line carries it as its date.
const Simple_date next_start(2025, 1, 1);

// Expected lines carry voucher 1, the next start date, and empty VAT and contra-account fields.
Daybook_entry carried(const std::string& tekst, const std::string& konto, const std::string& debit,
                      const std::string& credit) {
  return Daybook_entry{"1", "2025-01-01", tekst, konto, "", debit, credit, ""};
}

TEST(opening_entries_test, carry_the_status_accounts_with_a_balance_and_the_result) {
  Book_environment environment;
  environment.new_book("A");
  store_journal(environment.folder(), year_of_trade);
  // From year_of_trade, the bank (5310) is 1.250 − 200 + 200 − 100 = D 1.150, the private drawings
  // (5630) are D 100, and the VAT (5810) is K 250. The income of K 1.000 on 1100 becomes the
  // result on 5620. Debits and credits are both 1.250.
  const Opening_entries entries = opening_entries(environment.open("A"), next_start);
  // The income account 1100 is summed into the result, the emptied cash account 5300 has
  // nothing to carry; debit balances go left, credit balances right, both unsigned.
  EXPECT_EQ(entries.daybook, (std::vector<Daybook_entry>{carried("overført", "5310", "1.150,00", ""),
                                                        carried("overført", "5630", "100,00", ""),
                                                        carried("overført", "5810", "", "250,00"),
                                                        carried("overført", "5620", "", "1.000,00")}));
  EXPECT_TRUE(entries.invoices.empty());
}

TEST(opening_entries_test, a_period_without_postings_still_carries_its_result_of_nothing) {
  Book_environment environment;
  const Opening_entries entries = opening_entries(environment.new_book("A"), next_start);
  // Even a period without postings carries a result line on 5620, with 0,00 in both columns.
  EXPECT_EQ(entries.daybook, std::vector<Daybook_entry>{carried("overført", "5620", "0,00", "0,00")});
}

// Invoice 1 open, invoice 2 paid, credit note 3 open, invoice 4 never posted.
TEST(opening_entries_test, carry_each_open_invoice_instead_of_the_debtor_control_account) {
  Book_environment environment;
  Book_content content;
  content.debtor_settings = {true, Account_number(5220), Invoice_number(5)};
  for (const auto& [number, total] : {std::pair{1, 1000}, {2, 500}, {3, -200}, {4, 50}})
    content.invoices.add(Invoice{"u", Invoice_number(number), Simple_date(2024, 3, 1), Simple_date(2024, 4, 1),
                                 Money(total)});
  environment.new_book("A", content);
  // Voucher 5 pays invoice 2 into the bank, so only invoices 1 and 3 remain open. Income 1100
  // comes to −1.000 − 500 + 200 = K 1.300, the result.
  store_journal(environment.folder(), {{"F1", "F1", "1.000,00"},
                                       {"F1", "1100", "-1.000,00"},
                                       {"F2", "F2", "500,00"},
                                       {"F2", "1100", "-500,00"},
                                       {"5", "F2", "-500,00"},
                                       {"5", "5310", "500,00"},
                                       {"F3", "F3", "-200,00"},
                                       {"F3", "1100", "200,00"}});
  const Book book = environment.open("A");
  // The debtor control account has a balance, yet no line carries it. Each open invoice gets its
  // own line instead, with its number added to the text.
  ASSERT_FALSE(book.get_balance(Account_number(5220)).is_null());
  const Opening_entries entries = opening_entries(book, next_start);
  EXPECT_EQ(entries.daybook, (std::vector<Daybook_entry>{carried("overført", "5310", "500,00", ""),
                                                        carried("overført F1", "F1", "1.000,00", ""),
                                                        carried("overført F3", "F3", "", "200,00"),
                                                        carried("overført", "5620", "", "1.300,00")}));
  // Only the open invoices are returned: invoice 2 is paid and invoice 4 was never posted.
  Invoice_list open;
  open.add(book.invoices().get_by_number(Invoice_number(1)));
  open.add(book.invoices().get_by_number(Invoice_number(3)));
  EXPECT_EQ(entries.invoices, open);
}

// An asset placed among the operating accounts is not carried correctly, so the opening lines fail
// to balance. The thrown message states the imbalance, 500, which is the asset's balance, and
// points at the chart of accounts.
TEST(opening_entries_test, an_asset_among_the_operating_accounts_shows_the_imbalance) {
  Book_environment environment;
  Book_content content;
  content.chart.add_account(Account_description(Account_number(2950), "Maskine", Account_type::asset, "", "",
                                                Account_number(), false, Erst_account_number()));
  environment.new_book("A", content);
  store_journal(environment.folder(), {{"1", "2950", "500,00"}, {"1", "5310", "-500,00"}});
  expect_runtime_error(
      [&] { opening_entries(environment.open("A"), next_start); },
      "Primoposterne til det ny regnskab balancerer ikke!\n\nUbalancen er D 500,00\n\nProblemet skyldes formentlig, "
      "at der er en fejl i kontoplanen,\neller der kan være en fejl i Talvero\nKontrollér om der eventuelt findes "
      "aktiv-/passiv- konti i driftdelen\naf kontoplanen, eller indtægt-/omkostning- konti i statusdelen\nSe "
      "eventuelt efter en konto, hvis saldo svarer til ubalancen\n");
}

}  // namespace
}  // namespace valnor
