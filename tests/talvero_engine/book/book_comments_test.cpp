/*
 * Tests journal comments on a Book. Comments on a transaction or on the whole book are saved with
 * the journal and read back on reopen. For each change that records a comment, a failed journal
 * save must leave no trace in memory, on disk or in a later save. Renaming a posted voucher file
 * records the rename in the journal, and renaming is refused while the book is write-protected.
 */
#include "talvero_engine/book/book.h"

#include "support/expect_error.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/voucher_fixtures.h"

#include <functional>
#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::journal_with_one_sale;
using testing::expect_runtime_error;
using testing::folder_contents;
using testing::Unwritable_file;
using testing::read_file;
using testing::rewrite_book_file;
using testing::write_file;

TEST(book_comments_test, a_comment_is_saved_with_the_journal_on_the_book_or_on_a_voucher) {
  Book_environment environment;
  environment.new_book("A");
  rewrite_book_file(environment.folder() / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
  {
    Book book = environment.open("A");
    // This comment is tied to transaction 1, the sale.
    book.add_journal_comment("Bilagsfil 'kvittering.pdf'", Transaction_or_invoice_number(Transaction_number(1)));
    // A default Transaction_or_invoice_number ties the comment to the whole book, so its
    // transaction is not valid.
    book.add_journal_comment("Om hele regnskabet", Transaction_or_invoice_number());
    // The book counts as changed after the comments are added.
    EXPECT_TRUE(book.changed());
  }
  const Book book = environment.open("A");
  const Journal_entries& entries = book.journal().entries();
  // The three entries of the book with one sale come first, and the two comments follow at indexes
  // 3 and 4.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[3].text, "Bilagsfil 'kvittering.pdf'");
  EXPECT_EQ(entries[3].transaction.to_text(), "1");
  EXPECT_TRUE(entries[3].is_comment());
  EXPECT_EQ(entries[4].text, "Om hele regnskabet");
  EXPECT_FALSE(entries[4].transaction.is_valid());
}

// Each change that records a comment, made while the journal cannot be written.
TEST(book_comments_test, a_failed_save_leaves_no_comment_in_memory_or_on_disk) {
  struct Case {
    const char* what;
    std::function<void(Book&)> change;
  };
  const Case cases[] = {
      {"a comment", [](Book& book) { book.add_journal_comment("Kommentar", Transaction_or_invoice_number()); }},
      {"write protection", [](Book& book) { book.set_read_only(true); }},
      {"the next invoice number", [](Book& book) { book.change_next_invoice_number(Invoice_number(20)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    environment.new_book("A");
    // The count is declared outside the block, so the reopen below can compare against it.
    std::size_t entries = 0;
    {
      Book book = environment.open("A");
      entries = book.journal().entries().size();
      const auto before = folder_contents(book.folder());
      {
        const Unwritable_file unwritable(book.folder() / "posteringer.csv");
        // The journal is unwritable, so the change throws when it is saved.
        EXPECT_THROW(c.change(book), std::runtime_error);
      }
      EXPECT_EQ(book.journal().entries().size(), entries);
      EXPECT_EQ(folder_contents(book.folder()), before);
      // The next save must not write the comment of the failed change after all.
      book.add_journal_comment("Senere", Transaction_or_invoice_number());
    }
    const Book reopened = environment.open("A");
    // Exactly one entry was added: "Senere". The failed change left nothing behind to be saved
    // later.
    ASSERT_EQ(reopened.journal().entries().size(), entries + 1);
    EXPECT_EQ(reopened.journal().entries().back().text, "Senere");
  }
}

TEST(book_comments_test, renaming_a_posted_voucher_records_it_and_keeps_only_the_last_component) {
  Book_environment environment;
  environment.new_book("A");
  rewrite_book_file(environment.folder() / "posteringer.csv", journal_with_one_sale("1.000,00", "-1.000,00"));
  // A voucher file is written, and bilag.csv registers it as voucher 1 with that file name.
  write_file(environment.folder() / "bilag" / "bilag 0001-1 faktura.pdf", testing::pdf_bytes);
  rewrite_book_file(environment.folder() / "bilag.csv",
                    "\"bilagsnummer\";\"filnavn\";\"check\"\r\n\"1\";\"bilag 0001-1 faktura.pdf\";\r\n");
  {
    Book book = environment.open("A");
    ASSERT_EQ(book.vouchers().voucher_list().size(), 1u);
    // The entry is passed straight from the list that the renaming changes.
    book.rename_voucher(*book.vouchers().voucher_list().begin(), "C:\\Bilag\\husleje.png");
  }
  {
    Book book = environment.open("A");
    ASSERT_EQ(book.vouchers().voucher_list().size(), 1u);
    const Voucher_record record = *book.vouchers().voucher_list().begin();
    // The prefix "bilag 0001-1 " and the ".pdf" extension are kept. Only "husleje" is taken from
    // the last component of the Windows path, and ".png" is dropped.
    EXPECT_EQ(record.filename, "bilag 0001-1 husleje.pdf");
    // The renamed file keeps the same bytes.
    EXPECT_EQ(read_file(book.folder() / "bilag" / record.filename), testing::pdf_bytes);
    EXPECT_EQ(book.journal().entries().back().text, "Omdøbt bilagsfil 'bilag 0001-1 faktura.pdf'->'bilag 0001-1 husleje.pdf'");
    book.set_read_only(true);
    const std::size_t entries = book.journal().entries().size();
    // While the book is write-protected, the rename is refused before anything changes.
    expect_runtime_error([&] { book.rename_voucher(record, "leje.pdf"); }, "Regnskabet er skrivebeskyttet");
    ASSERT_EQ(book.vouchers().voucher_list().size(), 1u);
    EXPECT_EQ(book.vouchers().voucher_list().begin()->filename, record.filename);
    // After the refusal the file is still on disk under its current name.
    EXPECT_TRUE(std::filesystem::exists(book.folder() / "bilag" / record.filename));
    EXPECT_EQ(book.journal().entries().size(), entries);
  }
}

}  // namespace
}  // namespace valnor
