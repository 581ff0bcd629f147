/*
 * Checks how the daybook proposes the number and date of a new line and how numbers and dates
 * step. propose_new_line takes the line above's voucher number and date and whether a new voucher
 * starts. It falls back to the book's first day and a free number, skipping numbers the journal
 * already uses. The stepping helpers return an invalid number or nullopt past their ends.
 */
#include "talvero_engine/daybook/daybook_proposals.h"

#include "talvero_engine/daybook/daybook_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Daybook_book;

// Joins number and ISO date, so a proposal compares as one string such as "1 2024-01-01".
std::string text(const New_line_proposal& proposal) {
  return proposal.number.to_text() + " " + proposal.date.to_iso_text();
}

TEST(daybook_proposals_test, an_empty_journal_proposes_voucher_1_on_the_first_day) {
  Daybook_book fixture;
  // With no number and no date above, the empty journal gives voucher 1 on the period's first day.
  EXPECT_EQ(text(propose_new_line(fixture.book, Transaction_number(), Simple_date(), true)), "1 2024-01-01");
  // The line above sets number and date; its open voucher goes on.
  EXPECT_EQ(text(propose_new_line(fixture.book, Transaction_number(7), Simple_date(2024, 5, 2), false)), "7 2024-05-02");
  // With a new voucher wanted, the number steps from 7 to 8 while the date of the line above is
  // kept.
  EXPECT_EQ(text(propose_new_line(fixture.book, Transaction_number(7), Simple_date(2024, 5, 2), true)), "8 2024-05-02");
}

TEST(daybook_proposals_test, the_next_voucher_skips_numbers_the_journal_uses) {
  Daybook_book fixture;
  // Posted out of order, so the journal's last voucher is 2 while 3 and 4 are also used.
  fixture.post({{"3", "2024-02-01", "Salg", "5310", "", "100,00", "", "1100"},
                {"4", "2024-02-03", "Salg", "5310", "", "100,00", "", "1100"},
                {"2", "2024-02-02", "Salg", "5310", "", "100,00", "", "1100"}});
  // The journal's last voucher is 2, its latest date the 3rd: 3 and 4 are taken.
  EXPECT_EQ(text(propose_new_line(fixture.book, Transaction_number(), Simple_date(), true)), "5 2024-02-03");
  // From 1 the next is 2, which is taken, as are 3 and 4, so the proposal is still 5.
  EXPECT_EQ(text(propose_new_line(fixture.book, Transaction_number(1), Simple_date(), true)), "5 2024-02-03");
  // A number that is already free is returned as it is.
  EXPECT_EQ(next_free_transaction_number(fixture.book.journal(), Transaction_number(6)).to_text(), "6");
  EXPECT_FALSE(next_free_transaction_number(fixture.book.journal(), Transaction_number()).is_valid());
}

TEST(daybook_proposals_test, stepping_past_the_ends_gives_nothing) {
  // Voucher numbers have no 0 below 1, and 99999999 has no successor. Dates step across a leap day
  // and a year boundary. The test treats 1900-01-01 and 2099-12-31 as the ends.
  EXPECT_EQ(stepped_transaction_number(Transaction_number(7), 1).to_text(), "8");
  EXPECT_FALSE(stepped_transaction_number(Transaction_number(1), -1).is_valid());
  EXPECT_FALSE(stepped_transaction_number(Transaction_number(99999999), 1).is_valid());
  EXPECT_EQ(stepped_date(Simple_date(2024, 2, 28), 1), Simple_date(2024, 2, 29));
  EXPECT_EQ(stepped_date(Simple_date(2025, 1, 1), -1), Simple_date(2024, 12, 31));
  EXPECT_EQ(stepped_date(Simple_date(2099, 12, 31), 1), std::nullopt);
  EXPECT_EQ(stepped_date(Simple_date(1900, 1, 1), -1), std::nullopt);
}

}  // namespace
}  // namespace valnor
