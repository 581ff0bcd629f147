/*
 * Tests debtor accounting in a Book: activating it on a control account with a first invoice
 * number, the ERST overview after an invoice, and refusals that leave the folder unchanged. It
 * also covers a second activation as a failed contract, changing the next invoice number with a
 * journal entry, and listing invoices with open balances. Books are built through Book_environment
 * or Invoice_book and are often opened again, so stored values are read back through the book and
 * through stored_metadata.
 */
#include "talvero_engine/book/book.h"

#include "support/expect_error.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/invoicing/invoice_test_support.h"
#include "talvero_engine/ledger/erst_mapping.h"

#include <functional>
#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_content;
using testing::Book_environment;
using testing::expect_runtime_error;
using testing::folder_contents;
using testing::journal_with_one_sale;
using testing::rewrite_book_file;
using testing::period_end;
using testing::period_start;
using testing::stored_metadata;

// Looks the account up by number in the book's own chart; tests pass the result to
// activate_debtor_accounting.
Account_description account_in(const Book& book, int number) {
  return book.chart_of_accounts().find_account(Account_number(number));
}

TEST(book_debtors_test, activating_makes_the_account_the_control_account_and_stores_the_first_number) {
  Book_environment environment;
  Book_content content;
  // The control account of the standard chart, shown in the daybook, with the ERST number it keeps.
  content.chart.update_account(Account_description(Account_number(5220), "Debitorer", Account_type::asset, "&deb",
                                                   "", Account_number(), true, Erst_account_number(6190)));
  environment.new_book("A", content);
  {
    Book book = environment.open("A");
    // Before activation the book has no valid debtor account.
    EXPECT_FALSE(book.get_debtor_account().is_valid());
    book.activate_debtor_accounting(account_in(book, 5220), Invoice_number(5));
    EXPECT_EQ(book.get_debtor_account().number(), Account_number(5220));
  }
  const Book book = environment.open("A");
  EXPECT_TRUE(book.debtor_accounting_is_used());
  // The next invoice number is stored with an "F" prefix: Invoice_number(5) is kept as "F5".
  EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(5));
  const Account_description control = book.get_debtor_account();
  EXPECT_EQ(control.number(), Account_number(5220));
  EXPECT_EQ(control.shortcut(), "&deb");
  EXPECT_EQ(control.vat_code(), "");
  EXPECT_TRUE(control.show_balance());
  EXPECT_EQ(control.erst_account_number(), Erst_account_number(6190));
  EXPECT_EQ(stored_metadata(book.folder(), "Debitorregnskab i brug"), "ja");
  EXPECT_EQ(stored_metadata(book.folder(), "Næste fakturanummer"), "F5");
}

// Activation once made the control account anew without its ERST number, so the first invoice
// put a balance on an unmapped account and the ERST overview refused the book.
TEST(book_debtors_test, a_standard_chart_book_makes_its_erst_overview_after_activating_and_invoicing) {
  Book_content content = testing::invoice_book_content();
  // The debtor settings are cleared so that the activation below is allowed.
  content.debtor_settings = {};
  testing::Invoice_book fixture(content);
  Book& book = fixture.book;
  book.activate_debtor_accounting(account_in(book, 5220), Invoice_number(1));
  const Invoice_draft draft = testing::hansen_draft(book);
  fixture.post(draft);

  // Built from the journal, the book's accounts, the end date and the ERST chart from the
  // resources folder.
  const Erst_overview overview = erst_overview(book.journal(), book.book_accounts(), book.end_date(),
                                               Erst_chart(testing::resources_folder() / "ERST_kontoplan.csv"));
  EXPECT_EQ(overview.refusals, "");
  ASSERT_TRUE(overview.records.contains(Erst_account_number(6190)));
  const Erst_account_record& debtors = overview.records.at(Erst_account_number(6190));
  ASSERT_EQ(debtors.accounts.size(), 1u);
  EXPECT_EQ(debtors.accounts[0].account.number(), Account_number(5220));
  // Account 5220 is the only account under ERST number 6190, so that number's balance equals the
  // draft's signed total.
  EXPECT_EQ(debtors.balance, draft.signed_total());
}

TEST(book_debtors_test, activating_is_refused_before_anything_changes) {
  // Tail of the message about an account named like an invoice; the case prepends the account
  // number and name.
  const std::string invoice_like =
      "\" har et navn eller genvej,\nder starter med 'F' efterfulgt af et ciffer.\nDette fungerer ikke sammen med "
      "debitorsystemet, da konti med navne af denne type\nanvendes til fakturakonti.\nFor at kunne aktivere "
      "debitormodulet, må du derfor omdøbe kontoen.";
  struct Case {
    const char* what;
    std::function<void(Chart_of_accounts&)> change_chart;
    int account;  // 0 for an unset account
    Invoice_number first;
    std::string expected;
  };
  // Text accounts with no ERST number, used to add names to the chart.
  const auto heading = [](int number, const char* name) {
    return Account_description(Account_number(number), name, Account_type::text, "", "", Account_number(), false,
                               Erst_account_number());
  };
  const Case cases[] = {
      // Any account named like an invoice, the lowest one named, even when another is chosen.
      {"names like invoices",
       [&](Chart_of_accounts& chart) {
         // Added out of order, 1006 before 1005, yet the message names 1005.
         chart.add_account(heading(1006, "f7 noter"));
         chart.add_account(heading(1005, "F1 rabat"));
       },
       5220, Invoice_number(1), "Konto \"1005, F1 rabat" + invoice_like},
      {"unset account", [](Chart_of_accounts&) {}, 0, Invoice_number(1), "Ugyldig debitorkonto"},
      // The bank has the sale's posting.
      {"postings", [](Chart_of_accounts&) {}, 5310, Invoice_number(1), "Der findes allerede posteringer på konto 5310"},
      {"expense account", [](Chart_of_accounts&) {}, 1210, Invoice_number(1), "Konto 1210 er ikke en aktivkonto"},
      {"another holds &deb", [](Chart_of_accounts&) {}, 5230, Invoice_number(1),
       "Den specielle genvej '&deb' er allerede defineret for konto 5220, Debitorer"},
      {"unset first number", [](Chart_of_accounts&) {}, 5220, Invoice_number(), "Første fakturanummer er ikke gyldigt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book_content content;
    c.change_chart(content.chart);
    environment.new_book("A", content);
    // The journal gets one sale so that account 5310 has postings, as the postings case needs.
    rewrite_book_file(environment.folder() / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
    Book book = environment.open("A");
    // Zero stands for an unset account, a default Account_description.
    const Account_description account = c.account == 0 ? Account_description() : account_in(book, c.account);
    const auto before = folder_contents(book.folder());
    expect_runtime_error([&] { book.activate_debtor_accounting(account, c.first); }, c.expected);
    EXPECT_FALSE(book.debtor_accounting_is_used());
    // A refusal leaves debtor accounting off and the folder unchanged.
    EXPECT_EQ(folder_contents(book.folder()), before);
  }
}

TEST(book_debtors_death_test, activating_twice_is_a_broken_contract) {
  Book_environment environment;
  Book_content content;
  // In use, with control account 5220 and next invoice number 1, so the call below activates a
  // second time.
  content.debtor_settings = {true, Account_number(5220), Invoice_number(1)};
  environment.new_book("A", content);
  Book book = environment.open("A");
  // The process must exit with EXIT_FAILURE, with output matching "debtor_accounting_is_used".
  EXPECT_EXIT(book.activate_debtor_accounting(account_in(book, 5220), Invoice_number(1)),
              ::testing::ExitedWithCode(EXIT_FAILURE), "debtor_accounting_is_used");
}

TEST(book_debtors_test, a_new_next_invoice_number_is_recorded_in_the_journal) {
  Book_environment environment;
  Book_content content;
  content.debtor_settings = {true, Account_number(5220), Invoice_number(5)};
  environment.new_book("A", content);
  {
    Book book = environment.open("A");
    const auto before = folder_contents(book.folder());
    // Setting the number it already has writes nothing.
    book.change_next_invoice_number(Invoice_number(5));
    EXPECT_EQ(folder_contents(book.folder()), before);
    expect_runtime_error([&] { book.change_next_invoice_number(Invoice_number()); },
                         "Ugyldig værdi for næste fakturanummer");
    book.change_next_invoice_number(Invoice_number(20));
  }
  Book book = environment.open("A");
  EXPECT_EQ(book.get_next_invoice_number(), Invoice_number(20));
  EXPECT_EQ(stored_metadata(book.folder(), "Næste fakturanummer"), "F20");
  // The change is recorded as a journal entry giving the old and new numbers, and that entry has
  // no valid transaction.
  EXPECT_EQ(book.journal().entries().back().text, "Næste fakturanummer ændret fra F5 til F20");
  EXPECT_FALSE(book.journal().entries().back().transaction.is_valid());
  // Once read-only, even this change is refused.
  book.set_read_only(true);
  expect_runtime_error([&] { book.change_next_invoice_number(Invoice_number(30)); }, "Regnskabet er skrivebeskyttet");
}

// Two invoices of one customer, one settled, and an open credit note of the other.
TEST(book_debtors_test, invoices_are_listed_with_their_open_balances_and_summed_per_customer) {
  Book_environment environment;
  Book_content content;
  content.debtor_settings = {true, Account_number(5220), Invoice_number(4)};
  Customer jensen;
  jensen.internal_uuid = "u-jensen";
  jensen.genvej = "jensen";
  jensen.navn = "Jensen";
  content.customers.add_or_update(jensen, false);
  // Invoices 1 and 3 belong to Jensen; invoice 2 names a customer the book does not have.
  content.invoices.add(Invoice{"u-jensen", Invoice_number(1), period_start, period_end, Money(1000)});
  content.invoices.add(Invoice{"u-jensen", Invoice_number(3), period_start, period_end, Money(-200)});
  content.invoices.add(Invoice{"u-ukendt", Invoice_number(2), period_start, period_end, Money(500)});
  environment.new_book("A", content);
  // Before the journal is rewritten, all three invoices are already listed.
  EXPECT_TRUE(environment.open("A").get_invoices_with_balances().size() == 3u);
  // F1 is invoiced at 1.000,00 and paid at -1.000,00, leaving 0. F3 is a credit note of -200,00
  // with no payment. F2 has no postings.
  rewrite_book_file(environment.folder() / "posteringer.csv",
                    "\"sekvensnummer\";\"tid\";\"bilagsnummer\";\"dato\";\"tekst\";\"konto\";\"beløb\"\n"
                    "\"1\";\"2024-01-01T08:00:00Z|a|b\";;\"2024-01-01\";\"Regnskab oprettet\";;\n"
                    "\"2\";\"2024-03-01T08:00:00Z|a|b\";\"F1\";\"2024-03-01\";\"Faktura\";\"F1\";\"1.000,00\"\n"
                    "\"3\";\"2024-03-01T08:00:00Z|a|b\";\"F1\";\"2024-03-01\";\"Faktura\";\"1100\";\"-1.000,00\"\n"
                    "\"4\";\"2024-03-02T08:00:00Z|a|b\";\"1\";\"2024-03-02\";\"Betalt\";\"F1\";\"-1.000,00\"\n"
                    "\"5\";\"2024-03-02T08:00:00Z|a|b\";\"1\";\"2024-03-02\";\"Betalt\";\"5310\";\"1.000,00\"\n"
                    "\"6\";\"2024-03-03T08:00:00Z|a|b\";\"F3\";\"2024-03-03\";\"Kreditnota\";\"F3\";\"-200,00\"\n"
                    "\"7\";\"2024-03-03T08:00:00Z|a|b\";\"F3\";\"2024-03-03\";\"Kreditnota\";\"1100\";\"200,00\"\n");
  const Book book = environment.open("A");
  const std::vector<Invoice_overview> rows = book.get_invoices_with_balances();
  ASSERT_EQ(rows.size(), 3u);
  // Rows come in invoice-number order: 1, 2, 3.
  EXPECT_EQ(rows[0].number, Invoice_number(1));
  EXPECT_EQ(rows[0].customer_name, "Jensen");
  EXPECT_EQ(rows[0].open_balance, Money(0));
  // The unknown customer gives an empty name. With no postings, F2's open balance reads as not
  // valid.
  EXPECT_EQ(rows[1].customer_name, "");
  EXPECT_FALSE(rows[1].open_balance.is_valid());
  EXPECT_EQ(rows[2].open_balance, Money(-200));
  EXPECT_EQ(rows[2].total, Money(-200));
  // Jensen's balance is 0 from F1 plus -200 from F3; a customer with no invoices has 0.
  EXPECT_EQ(book.get_customer_balance("u-jensen"), Money(-200));
  EXPECT_EQ(book.get_customer_balance("u-ingen"), Money(0));
  // A default-made Book lists no invoices.
  EXPECT_TRUE(Book().get_invoices_with_balances().empty());
}

}  // namespace
}  // namespace valnor
