/*
 * Checks Account_sheets_printout, which takes the first and last account texts, two date texts and
 * a signed flag. It lists, in number order, the accounts to print, each with its headings and
 * sheet rows. Its constructor refuses a missing, impossible or reversed period with a runtime
 * error naming the date field.
 */
#include "talvero_engine/ledger/account_sheets_printout.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/expect_error.h"
#include "talvero_engine/ledger/ledger_test_support.h"

namespace valnor {
namespace {

using testing::bilag;
using testing::expect_runtime_error;
using testing::faktura;
using testing::fakturabilag;
using testing::konto;
using testing::Ledger_fixture;

// Entries on 1000 in January and on 3000 only in December, an invoice (on the debtor control
// account 5600), and the bank against each; none on 1020, 2000 and 6000.
struct Printout_test : ::testing::Test {
  Printout_test() {
    fixture.debtor_account = Account_number(5600);
    fixture.post(bilag(1), Simple_date(2024, 1, 10), konto(1000), -1000);
    fixture.post(fakturabilag(17), Simple_date(2024, 3, 4), faktura(17), 500);
    fixture.post(bilag(2), Simple_date(2024, 12, 1), konto(3000), 800);
  }

  // Builds a printout for the request and returns its account numbers as plain ints for easy
  // comparison.
  std::vector<int> accounts(const Account_sheets_request& request) const {
    std::vector<int> numbers;
    const Account_sheets_printout printout(fixture.book(), request);
    for (const Account_number& number : printout.accounts())
      numbers.push_back(static_cast<int>(number.value()));
    return numbers;
  }

  Ledger_fixture fixture;
};

TEST_F(Printout_test, the_range_holds_the_accounts_with_entries_in_number_order) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    std::vector<int> accounts;
  };
  // Though the period ends 30 June, 3000 is listed for its December entry. Names resolve to
  // accounts, Husleje to 3000 and Debitorer to 5600.
  const Case cases[] = {
      {"all posting accounts: those without entries, sums and texts are skipped", "1000", "6900",
       {1000, 3000, 5000, 5600}},
      {"an account by its name", "Husleje", "Debitorer", {3000, 5000, 5600}},
      {"a first account that names none sets no lower bound", "", "3000", {1000, 3000}},
      {"a last account that names none selects no account", "1000", "ingen", {}},
      {"a first account above the last selects none", "5000", "1000", {}},
      {"both ends are included", "3000", "3000", {3000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(accounts({c.from, c.to, "2024-01-01", "2024-06-30", false}), c.accounts);
  }
}

TEST_F(Printout_test, an_account_with_entries_only_after_the_period_gets_its_headings_and_no_rows) {
  // Day-first dates are accepted here, and the signed flag picks the seven-column form for the
  // rows.
  const Account_sheets_printout printout(fixture.book(), {"3000", "3000", "1/1 2024", "30/6 2024", true});
  ASSERT_EQ(printout.accounts(), std::vector<Account_number>{Account_number(3000)});
  EXPECT_EQ(printout.headings(Account_number(3000)),
            (std::vector<std::string>{"Konto 3000: Husleje", "2024-01-01 til 2024-06-30 Testbog"}));
  const Account_sheet_rows rows = printout.rows(Account_number(3000));
  // 3000's only entry is on 1 December, after the period, so its sheet has no rows.
  EXPECT_EQ(rows.row_count(), 0);
  EXPECT_EQ(rows.column_count(), 7) << "the signed form";
}

TEST_F(Printout_test, a_period_must_be_two_dates_in_order) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* refusal;
  };
  const Case cases[] = {
      {"no first date", "", "2024-12-31", "\"Fra dato\" er ikke valid"},
      {"a first date that is none", "32/1 2024", "2024-12-31", "\"Fra dato\" er ikke valid"},
      {"no last date", "2024-01-01", "", "\"Til dato\" er ikke valid"},
      {"the first date after the last", "2024-07-01", "2024-06-30", "\"Fra dato\" er ikke valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Building the printout alone raises the error; a first date after the last is charged to the
    // Fra dato field.
    expect_runtime_error([&] { Account_sheets_printout(fixture.book(), {"1000", "6000", c.from, c.to, false}); },
                         c.refusal);
  }
  // Equal first and last dates make a valid one-day period, which takes in 1000's entry of 10
  // January.
  EXPECT_EQ(accounts({"1000", "1000", "2024-01-10", "2024-01-10", false}), std::vector<int>{1000})
      << "a period of one day";
}

}  // namespace
}  // namespace valnor
