#include "talvero_engine/daybook/daybook_posting.h"

#include "platform/durable_change.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "talvero_engine/daybook/daybook_test_support.h"
#include "talvero_engine/voucher_fixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Daybook_book;
using testing::Faulty_file_calls;

const std::vector<Daybook_entry> sale = {{"1", "2024-03-05", "Salg", "5310", "", "125,00", "", "1100"}};

TEST(daybook_posting_test, the_errors_the_user_may_allow_are_explained) {
  Daybook_book fixture;
  fixture.post(sale);
  struct Case {
    const char* what;
    std::vector<Daybook_entry> lines;
    std::string ending;
  };
  const Case cases[] = {
      {"a used voucher number", sale,
       "\nDet er oftest en fejl at lave nye posteringer for et eksisterende bilag.\n"
       "Hvis du ved, hvad du gør, kan du åbne for denne type posteringer\n"
       "under menupunktet \"Indstillinger\" -> \"Midlertidige indstillinger\"."},
      {"the period's last day",
       {{"2", "2024-12-31", "Salg", "5310", "", "125,00", "", "1100"}},
       "\nPosteringer på regnskabsårets første og sidste dag bør forbeholdes\n"
       "revisor til brug for primo- og ultimoposteringer.\n"
       "Hvis du vil postere på en af disse dage, kan du åbne for dette\n"
       "under menupunktet \"Indstillinger\" -> \"Midlertidige indstillinger\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message =
        testing::message_of<std::runtime_error>([&] { check_with_explanations(fixture.book, c.lines, nullptr); });
    ASSERT_GT(message.size(), c.ending.size());
    EXPECT_EQ(message.substr(message.size() - c.ending.size()), c.ending);
    EXPECT_EQ(message.rfind("Kassekladde linje 1: ", 0), 0u) << message;
  }
  // Any other error passes as it is, with its line.
  try {
    check_with_explanations(fixture.book, {{}, {"2", "2024-03-05", "Salg", "77", "", "1,00", "", "1100"}}, nullptr);
    ADD_FAILURE() << "nothing thrown";
  } catch (const Journal::daybook_error& error) {
    EXPECT_EQ(error.line, 2);
  }
}

TEST(daybook_posting_test, a_closed_book_carries_each_posting_to_the_next_period) {
  Daybook_book fixture;
  const std::vector<Posting> postings = {
      {Transaction_number(4), Simple_date(2024, 6, 1), "Salg", Account_number(1100), Money(-100)},
      {Transaction_number(4), Simple_date(2024, 6, 1), "Salg", Account_number(5810), Money(-25)},
      {Transaction_number(4), Simple_date(2024, 6, 1), "Salg", Account_number(5310), Money(125)},
      {Transaction_number(5), Simple_date(2024, 6, 2), "Nul", Account_number(2210), Money(0)},
  };
  const std::vector<Daybook_entry> expected = {
      // Income goes to the carried result account ("&or"), balance accounts stay.
      {"1", "2025-01-01", "Salg", "5620", "", "", "100,00", ""},
      {"1", "2025-01-01", "Salg", "5810", "", "", "25,00", ""},
      {"1", "2025-01-01", "Salg", "5310", "", "125,00", "", ""},
      {"1", "2025-01-01", "Nul", "5620", "", "0,00", "", ""},
  };
  EXPECT_EQ(post_close_lines(fixture.book, postings), expected);
}

// A posting on an invoice in a closed book once became a post-close line without an account,
// and then one on the debtor control account, which the next period's book refuses to post;
// it is carried on the invoice, as the year-end close carries an open one.
TEST(daybook_posting_test, a_posting_on_an_invoice_is_carried_on_the_invoice_number) {
  testing::Book_content content;
  content.debtor_settings = {true, Account_number(5220), Invoice_number(1)};
  Daybook_book with_debtors(content);
  const std::vector<Posting> payment = {
      {Transaction_number(4), Simple_date(2024, 6, 1), "Betaling", Invoice_number(3), Money(-500)}};
  const std::vector<Daybook_entry> expected = {{"1", "2025-01-01", "Betaling", "F3", "", "", "500,00", ""}};
  EXPECT_EQ(post_close_lines(with_debtors.book, payment), expected);
}

// The post-close lines were once saved before the commit: a commit that then failed left
// entries for the next period that were never posted. Now they stand exactly when the
// posting stands, whichever call of the file layer fails.
TEST(daybook_posting_test, post_close_lines_are_kept_exactly_when_the_posting_stands) {
  for (long position = 1;; ++position) {
    SCOPED_TRACE("call " + std::to_string(position) + " fails");
    Faulty_file_calls no_syncs(0);
    const platform::Scoped_file_calls quiet(no_syncs);
    Daybook_book fixture;
    fixture.book.set_closed();
    fixture.environment.temporary_settings.allow_closed_book_changes = true;
    bool posted = false;
    Daybook_voucher_set moved;
    Faulty_file_calls calls(position);
    {
      const platform::Scoped_file_calls in_place(calls);
      try {
        post_daybook(fixture.book, sale, posted, moved);
      } catch (const std::runtime_error&) {
      }
    }
    if (!calls.reached()) {
      EXPECT_TRUE(posted);
      break;
    }
    const std::size_t expected = posted ? 2 : 0;
    EXPECT_EQ(fixture.book.post_close_entries().size(), expected);
    Book reopened;
    fixture.book = Book();
    reopened = fixture.environment.open("A");
    EXPECT_EQ(reopened.post_close_entries().size(), expected);
    EXPECT_EQ(reopened.journal().entries().size() > 2, posted);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(daybook_posting_test, the_footer_names_every_moved_file) {
  Daybook_book fixture;
  testing::Temporary_folder sources;
  for (const char* name : {"kvittering.pdf", "bon.pdf"}) {
    testing::write_file(sources / name, testing::pdf_bytes);
    fixture.book.add_daybook_voucher(testing::number("1"), sources / name);
  }
  bool posted = false;
  Daybook_voucher_set moved;
  post_daybook(fixture.book, sale, posted, moved);
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted_voucher_files_footer(moved),
            "\nBilagsfiler:\nbilag 1, fil \"bon.pdf\"\nbilag 1, fil \"kvittering.pdf\"\n");
  EXPECT_EQ(posted_voucher_files_footer({}), "");
}

}  // namespace
}  // namespace valnor
