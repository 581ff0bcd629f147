/*
 * Checks that master_data_printout renders a book's master data as Danish labels padded to one
 * column with one value per line, then adds lines for debtor accounting, the next invoice number,
 * a closed state and write protection when they apply.
 */
#include "talvero_engine/book/master_data_printout.h"

#include "talvero_engine/book_test_support.h"
#include "talvero_engine/book/book.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_environment;

TEST(master_data_printout_test, a_plain_book_shows_its_name_period_and_stamps) {
  Book_environment environment;
  const Book book = environment.new_book("Firma 2024");
  // A new book has no backups, so both backup stamps print empty. The update stamp is read back
  // from the book rather than written into the expected text.
  EXPECT_EQ(master_data_printout(book),
            "\n"
            "Regnskabsnavn:               Firma 2024\n"
            "Startdato:                   2024-01-01\n"
            "Slutdato:                    2024-12-31\n"
            "Senest opdateret:            " + book.metadata().last_update() + "\n"
            "Senest sikkerhedskopieret:   \n"
            "Seneste fjernsikkerhedskopi: \n");
  EXPECT_EQ(book.metadata().last_update().size(), 19u);
}

TEST(master_data_printout_test, debtor_accounting_and_the_state_follow_on_lines_of_their_own) {
  Book_environment environment;
  testing::Book_content content;
  content.debtor_settings = {true, Account_number(5220), Invoice_number(17)};
  Book book = environment.new_book("Firma 2024", content);
  book.set_closed();
  book.set_read_only(true);
  const std::string text = master_data_printout(book);
  const std::string end =
      "Seneste fjernsikkerhedskopi: \n"
      "Debitorregnskab benyttes\n"
      "Næste fakturanummer er F17\n"
      "Regnskabet er afsluttet\n"
      "Regnskabet er skrivebeskyttet\n";
  // Only the tail is compared. The assertion keeps substr from throwing when the text is shorter
  // than the expected end.
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

}  // namespace
}  // namespace valnor
