/*
 * Tests read_other_book_chart, which reads another book's chart of accounts through the data
 * folder and holds that book's lock only for the read. It reads a book that no one holds, refuses
 * a book held by an open Book (the caller's own open book included), and refuses a chart that does
 * not match its checksum. The error texts name the book or the file.
 */
#include "talvero_engine/data_folder/other_book_chart.h"

#include "support/expect_error.h"
#include "talvero_engine/book_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::expect_runtime_error;

TEST(other_book_chart_test, reads_a_book_that_no_one_uses_and_lets_it_go_again) {
  Book_environment environment;
  const Book book = environment.new_book("A");
  // B is made and dropped at once, so its lock is free. A stays open, which shows that another
  // open book does not block the read.
  environment.new_book("B");
  const Chart_of_accounts chart = read_other_book_chart(environment.user_files, "B");
  EXPECT_EQ(chart.account_descriptions().size(), book.chart_of_accounts().account_descriptions().size());
  // The lock is released at once: the book opens.
  EXPECT_TRUE(environment.open("B").is_valid());
}

TEST(other_book_chart_test, a_book_in_use_is_not_read) {
  Book_environment environment;
  const Book a = environment.new_book("A");
  const Book b = environment.new_book("B");
  expect_runtime_error([&] { read_other_book_chart(environment.user_files, "B"); },
                       "Regnskabet 'B' kunne ikke åbnes - det er i brug");
  // The open book itself holds its lock too.
  expect_runtime_error([&] { read_other_book_chart(environment.user_files, "A"); },
                       "Regnskabet 'A' kunne ikke åbnes - det er i brug");
}

TEST(other_book_chart_test, a_chart_its_checksum_does_not_vouch_for_is_not_read) {
  Book_environment environment;
  environment.new_book("A");
  const std::filesystem::path path = environment.folder() / "kontoplan.csv";
  // The account line is appended without rewriting the checksum, so the file no longer matches it.
  // The error names the file twice: once for the chart read and once for the failed check.
  testing::write_file(path, testing::read_file(path) + "\"99999\";\"Snyd\";\"i\";;;;;\n");
  expect_runtime_error([&] { read_other_book_chart(environment.user_files, "A"); },
                       "Fejl ved læsning af fil med kontoplan, \"" + path.string() +
                           "\":\nKonsistenscheck fejlede for filen \"" + path.string() + "\"");
}

}  // namespace
}  // namespace valnor
