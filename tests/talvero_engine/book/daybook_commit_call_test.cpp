/*
 * Tests Daybook_commit_call, a callable made from a book, daybook lines and a flag it sets to tell
 * whether the lines were posted. The fixture makes a book with a receipt attached to daybook
 * voucher 1 and one sale line of 1000 between accounts 1100 and 5310. A successful call moves the
 * voucher into the book, while a refused call leaves the flag false and the book as it was.
 */
#include "talvero_engine/book/daybook_commit_call.h"

#include <gtest/gtest.h>

#include <vector>

#include "talvero_engine/book_test_support.h"
#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/money.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/voucher_fixtures.h"

namespace valnor {
namespace {

// A sale of 1.000 kr into the bank, with its receipt attached to the daybook.
class daybook_commit_call_test : public ::testing::Test {
protected:
  daybook_commit_call_test() {
    environment.temporary_settings.allow_old_vouchers = true;
    testing::write_file(incoming / "kvittering.pdf", testing::pdf_bytes);
    book.add_daybook_voucher(testing::number("1"), incoming / "kvittering.pdf");
  }

  Money bank_balance() const {
    // The journal balance of account 5310, which stays null until something is posted to it.
    return book.journal().balance(book.book_accounts(), Account_or_invoice_number(Account_number(5310)));
  }

  testing::Book_environment environment;
  Book book = environment.new_book("Firma 2024");
  const testing::Temporary_folder incoming;
  const std::vector<Daybook_entry> lines = {{"1", "1.3.24", "Salg", "1100", "", "", "1000", "5310"}};
  bool posted = false;
};

TEST_F(daybook_commit_call_test, posts_the_lines_with_the_books_own_voucher_files) {
  // The call is made and invoked at once.
  Daybook_commit_call(book, lines, posted)();

  EXPECT_TRUE(posted);
  EXPECT_EQ(bank_balance(), Money(1000.0));
  // Posting empties the daybook's voucher list, and the book's own vouchers give 1 when searched
  // for voucher 1.
  EXPECT_TRUE(book.daybook_vouchers().voucher_list().empty());
  EXPECT_EQ(book.vouchers().find(testing::number("1")), 1);
}

TEST_F(daybook_commit_call_test, a_refused_commit_leaves_flag_journal_and_vouchers_as_they_were) {
  book.set_read_only(true);
  // The flag is preset to true so the test can see the refused call reset it to false.
  posted = true;

  // expect_runtime_error invokes the call and checks the message it throws.
  testing::expect_runtime_error(Daybook_commit_call(book, lines, posted), "Regnskabet er skrivebeskyttet");

  EXPECT_FALSE(posted);
  EXPECT_TRUE(bank_balance().is_null());
  // The receipt stays with the daybook vouchers.
  EXPECT_EQ(book.daybook_vouchers().voucher_list().size(), 1u);
}

}  // namespace
}  // namespace valnor
