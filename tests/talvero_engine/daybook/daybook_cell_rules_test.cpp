/*
 * Checks three rules for a daybook cell: the VAT code that an account typed into a cell brings
 * with it, the marked role of a voucher number that has attached files, and the inverted role of a
 * date after today. The first two look things up in a book built by the daybook test support, and
 * the date rule needs only the text and today's date.
 */
#include "talvero_engine/daybook/daybook_cell_rules.h"

#include "support/temporary_folder.h"
#include "talvero_engine/daybook/daybook_test_support.h"
#include "talvero_engine/voucher_fixtures.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(daybook_cell_rules_test, a_typed_account_brings_its_own_vat_code_and_anything_else_none) {
  const testing::Daybook_book fixture;
  struct Case {
    const char* typed;
    const char* code;
  };
  // The first lookup comes from that fixture's chart, where 1100 carries S25. An unknown number,
  // an empty cell and an invoice reference all give the empty code rather than an error.
  const Case cases[] = {
      {"1100", "S25"},  // by number
      {"5310", ""},     // an account without a code
      {"9999", ""},     // no such account
      {"", ""},         // an emptied cell takes the code away
      {"F7", ""},       // an invoice is no account
  };
  for (const Case& c : cases) {
    // Tags each loop pass with the typed text, so a failure names its row.
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(vat_code_brought_by(fixture.book, c.typed), c.code);
  }
}

TEST(daybook_cell_rules_test, only_a_voucher_with_attached_files_marks_its_lines_text) {
  testing::Daybook_book fixture;
  const testing::Temporary_folder sources;
  testing::write_file(sources / "bon.pdf", testing::pdf_bytes);
  // Only voucher 7 gets an attached file. Number 8 without one, an empty cell and the invoice
  // reference F7 all stay normal.
  fixture.book.add_daybook_voucher(testing::number("7"), sources / "bon.pdf");
  EXPECT_EQ(text_role(fixture.book, "7"), Cell_role::marked);
  EXPECT_EQ(text_role(fixture.book, "8"), Cell_role::normal);
  EXPECT_EQ(text_role(fixture.book, ""), Cell_role::normal);
  EXPECT_EQ(text_role(fixture.book, "F7"), Cell_role::normal);
}

TEST(daybook_cell_rules_test, a_date_after_today_is_inverted) {
  // With today at 2024-06-01, only 2024-06-02 is after it. The same day, earlier days, an empty
  // cell and a day-first text that is not ISO all stay normal.
  const Simple_date today(2024, 6, 1);
  EXPECT_EQ(date_role("2024-06-02", today), Cell_role::inverted);
  EXPECT_EQ(date_role("2024-06-01", today), Cell_role::normal);
  EXPECT_EQ(date_role("2024-05-31", today), Cell_role::normal);
  EXPECT_EQ(date_role("", today), Cell_role::normal);
  EXPECT_EQ(date_role("31-02-2025", today), Cell_role::normal);
}

}  // namespace
}  // namespace valnor
