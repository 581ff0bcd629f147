/*
 * Checks how Account_sheet_navigation, built over a fixture's book, steps between accounts on an
 * account sheet. Next and previous skip accounts without entries up to the period's end, fall back
 * to the first posting account, and stay put at either end. It also checks which scope a sheet
 * opens on and how read_fields turns the account and date texts into a scope, a completeness flag
 * and a title.
 */
#include "talvero_engine/ledger/account_sheet_navigation.h"

#include <gtest/gtest.h>

#include "talvero_engine/ledger/ledger_test_support.h"

namespace valnor {
namespace {

using testing::bilag;
using testing::faktura;
using testing::fakturabilag;
using testing::konto;
using testing::Ledger_fixture;

// The book's period as the expectations see it: opening_scope fills in these days, and an unset
// end date counts as last_day.
const Simple_date first_day(2024, 1, 1);
const Simple_date last_day(2024, 12, 31);

// Makes 5600 the debtor control account, so the entry posted on invoice F17 counts as an entry on
// 5600 when navigating.
Ledger_fixture with_debtor_accounting() {
  Ledger_fixture fixture;
  fixture.debtor_account = Account_number(5600);
  return fixture;
}

// Entries on 1000 and 2000 early in the year, on 3000 only in December, on invoice F17 (so on
// the debtor control account 5600) in March, and on the bank with each; none on 1020 and 6000.
struct Navigation_test : ::testing::Test {
  Navigation_test() {
    // Only 1000 has an entry by 31 January, and no account has one by 9 January, which the
    // fallback test relies on.
    fixture.post(bilag(1), Simple_date(2024, 1, 10), konto(1000), -1000);
    fixture.post(bilag(2), Simple_date(2024, 2, 1), konto(2000), 300);
    fixture.post(fakturabilag(17), Simple_date(2024, 3, 4), faktura(17), 500);
    // The only entry on 3000 lies after 30 June, so a June period skips it while the whole year
    // does not.
    fixture.post(bilag(3), Simple_date(2024, 12, 1), konto(3000), 800);
  }

  // Declared before navigation, so it is built first; the constructor body posts only after both
  // exist, yet the expectations count those entries.
  Ledger_fixture fixture = with_debtor_accounting();
  Account_sheet_navigation navigation = Account_sheet_navigation(fixture.book());
};

TEST_F(Navigation_test, next_and_previous_skip_accounts_without_entries_up_to_the_end_of_the_period) {
  const Simple_date june(2024, 6, 30);
  // A default Simple_date is the zero date, which navigation is expected to read as the book's
  // last day.
  const Simple_date no_end;
  struct Case {
    const char* what;
    int current;
    Simple_date to_date;
    int next;
    int previous;
  };
  // For example, from 2000 up to 30 June, 3000's only entry is on 1 December, so next passes it
  // and lands on 5000; previous lands on 1000, the only earlier account with an entry.
  const Case cases[] = {
      {"1020 has no entries; 1000 is the first posting account", 1000, june, 2000, 1000},
      {"3000 has entries only after the period", 2000, june, 5000, 1000},
      {"with the whole year, 3000 has them", 2000, last_day, 3000, 1000},
      {"the debtor control account has the invoices' entries", 5000, june, 5600, 2000},
      {"the last posting account 6000 has none, so next stays", 5600, june, 5600, 5000},
      {"from an account without entries", 1020, june, 2000, 1000},
      {"from a sum account the field may name", 1999, june, 2000, 1000},
      {"without a valid end date the book's last day ends the period, not the zero date", 2000, no_end, 3000, 1000},
      {"without a valid account field, both go to the first account with entries", 0, june, 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A 0 in the table stands for an unset Account_number, as an account field that names nothing
    // gives.
    const Account_number current = c.current == 0 ? Account_number() : Account_number(c.current);
    EXPECT_EQ(navigation.next_account(current, c.to_date), Account_number(c.next));
    EXPECT_EQ(navigation.previous_account(current, c.to_date), Account_number(c.previous));
  }
}

TEST_F(Navigation_test, the_first_account_with_entries_falls_back_to_the_first_posting_account) {
  // 1000's entry of 10 January lies inside a period ending 31 January.
  EXPECT_EQ(navigation.first_account_with_entries(Simple_date(2024, 1, 31)), Account_number(1000));
  EXPECT_EQ(navigation.first_account_with_entries(Simple_date(2024, 1, 9)), Account_number(1000))
      << "no account has entries yet";
  // With no entries yet and no current account, next also falls back to the first posting account.
  EXPECT_EQ(navigation.next_account(Account_number(), Simple_date(2024, 1, 9)), Account_number(1000));

  // A fixture without debtor accounting whose only entry is on 2000, so no account before it has
  // entries.
  Ledger_fixture empty;
  empty.post(bilag(1), Simple_date(2024, 5, 1), konto(2000), 10);
  const Account_sheet_navigation later(empty.book());
  EXPECT_EQ(later.first_account_with_entries(Simple_date(2024, 12, 31)), Account_number(2000));
  EXPECT_EQ(later.previous_account(Account_number(2000), Simple_date(2024, 12, 31)), Account_number(2000))
      << "the first posting account 1000 has no entries, so previous stays";

  // With an empty chart there is no posting account to fall back on, so next returns an unset
  // number.
  Ledger_fixture without_accounts;
  without_accounts.chart = Chart_of_accounts();
  const Account_sheet_navigation nowhere(without_accounts.book());
  EXPECT_FALSE(nowhere.next_account(Account_number(), Simple_date(2024, 12, 31)).is_valid());
}

TEST_F(Navigation_test, has_entries_counts_the_end_of_the_period_and_never_an_unset_account) {
  // The end date is inclusive: the entry of 10 January counts at 10 January and not at 9 January.
  EXPECT_TRUE(navigation.has_entries(Account_number(1000), Simple_date(2024, 1, 10))) << "on the day itself";
  EXPECT_FALSE(navigation.has_entries(Account_number(1000), Simple_date(2024, 1, 9)));
  EXPECT_TRUE(navigation.has_entries(Account_number(3000), Simple_date())) << "the zero date is the last day";
  // The unset account holds no entries, even over the whole year.
  EXPECT_FALSE(navigation.has_entries(Account_number(), last_day));
}

TEST_F(Navigation_test, a_sheet_opens_on_the_books_period_and_on_a_posting_account) {
  struct Case {
    const char* what;
    Account_sheet_scope remembered;
    Account_sheet_scope opened;
  };
  // A remembered sum (1999) or text (1010) account moves on to the next posting account, and an
  // invoice falls back to 1000. Unset dates become first_day and last_day, while a posting account
  // remembered with its own dates and signed flag is kept whole.
  const Case cases[] = {
      {"a fresh context gets the whole period and the first posting account",
       {},
       {konto(1000), first_day, last_day, false}},
      {"a sum account gives way to the next posting account",
       {konto(1999), {}, {}, false},
       {konto(2000), first_day, last_day, false}},
      {"so does a text account", {konto(1010), {}, {}, false}, {konto(1020), first_day, last_day, false}},
      {"and an invoice, to the first", {faktura(17), {}, {}, false}, {konto(1000), first_day, last_day, false}},
      {"what the view left is kept",
       {konto(3000), Simple_date(2024, 2, 1), Simple_date(2024, 3, 31), true},
       {konto(3000), Simple_date(2024, 2, 1), Simple_date(2024, 3, 31), true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(navigation.opening_scope(c.remembered), c.opened);
  }
}

TEST_F(Navigation_test, the_fields_give_a_sheet_only_when_each_holds_what_it_must_and_never_zero_dates) {
  struct Case {
    const char* what;
    const char* account;
    const char* from;
    const char* to;
    bool complete;
    Account_sheet_scope scope;
    const char* title;
  };
  const Case cases[] = {
      {"all valid", "1000", "1/2 2024", "2024-03-31", true,
       {konto(1000), Simple_date(2024, 2, 1), Simple_date(2024, 3, 31), false}, "Talvero - Testbog - Konto 1000: Salg"},
      {"an account by its name, of any type", "Indtægter i alt", "2024-01-01", "2024-12-31", true,
       {konto(1999), first_day, last_day, false}, "Talvero - Testbog - Kontokort"},
      {"an empty end date: the book's last day, and no sheet", "1000", "2024-02-01", "", false,
       {konto(1000), Simple_date(2024, 2, 1), last_day, false}, "Talvero - Testbog - Kontokort"},
      {"a start date that is none: the book's first day", "2000", "31/2", "2024-06-30", false,
       {konto(2000), first_day, Simple_date(2024, 6, 30), false}, "Talvero - Testbog - Kontokort"},
      {"an account the chart lacks", "4711", "2024-01-01", "2024-12-31", false, {{}, first_day, last_day, false},
       "Talvero - Testbog - Kontokort"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The account is read by number or by name, and each date in either day-first or ISO form. An
    // empty or impossible date, or an account the chart lacks, leaves the fields incomplete, with
    // the book's bound in place of the bad date.
    const Account_sheet_fields fields = navigation.read_fields(c.account, c.from, c.to, false);
    EXPECT_EQ(fields.complete, c.complete);
    EXPECT_EQ(fields.scope, c.scope);
    // Only the first case's title names the account; the sum account found by name and the
    // incomplete cases get the generic Kontokort title.
    EXPECT_EQ(navigation.title(fields.account), c.title);
  }
  // The signed flag passes straight into the scope.
  EXPECT_TRUE(navigation.read_fields("1000", "2024-01-01", "2024-12-31", true).scope.signed_amounts);
}

TEST_F(Navigation_test, after_an_invalid_date_the_next_account_is_still_found_by_its_entries) {
  // The empty end date leaves the fields incomplete but puts the book's last day into the scope,
  // so next from 2000 counts 3000's December entry.
  const Account_sheet_fields fields = navigation.read_fields("2000", "2024-01-01", "", false);
  ASSERT_FALSE(fields.complete);
  EXPECT_EQ(navigation.next_account(fields.scope.account.account_number(), fields.scope.to_date),
            Account_number(3000));
  EXPECT_EQ(navigation.previous_account(fields.scope.account.account_number(), fields.scope.to_date),
            Account_number(1000));
}

}  // namespace
}  // namespace valnor
