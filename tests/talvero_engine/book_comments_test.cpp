/*
 * Checks that journal comments added to an opened book are stored in the journal and read back
 * after reopening. One comment is tied to transaction 1 and the other to no number, which makes it
 * a comment on the whole book.
 */
#include "talvero_engine/book.h"

#include "talvero_engine/book_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::journal_with_one_sale;
using testing::rewrite_book_file;

TEST(book_comments_test, a_comment_is_saved_with_the_journal_on_the_book_or_on_a_voucher) {
  Book_environment environment;
  environment.new_book("A");
  // The rewritten journal holds three entries, so the two comments land at positions 3 and 4.
  rewrite_book_file(environment.folder() / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
  {
    Book book = environment.open("A");
    book.add_journal_comment("Bilagsfil 'kvittering.pdf'", Transaction_or_invoice_number(Transaction_number(1)));
    book.add_journal_comment("Om hele regnskabet", Transaction_or_invoice_number());
    EXPECT_TRUE(book.changed());
  }
  // The first book is gone once its block closes, so reading the comments here shows they reached
  // the files.
  const Book book = environment.open("A");
  const std::vector<Journal_entry>& entries = book.journal().entries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[3].text, "Bilagsfil 'kvittering.pdf'");
  EXPECT_EQ(entries[3].transaction.to_text(), "1");
  EXPECT_TRUE(entries[3].is_comment());
  EXPECT_EQ(entries[4].text, "Om hele regnskabet");
  // A default Transaction_or_invoice_number is invalid, which is how a whole-book comment is told
  // apart from a voucher's.
  EXPECT_FALSE(entries[4].transaction.is_valid());
}

}  // namespace
}  // namespace valnor
