/*
 * Checks that posted daybook entries written to a stream read back unchanged, and that the reader
 * accepts comma-separated rows that are shorter or longer than the header and skips blank lines.
 * The writer's first line is a quoted, semicolon-separated header that ends in the "bogført"
 * column.
 */
#include "talvero_engine/book/posted_daybook_entries.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace valnor {
namespace {

TEST(posted_daybook_entries_test, written_entries_read_back_the_same) {
  const std::vector<Posted_daybook_entry> entries = {
      {Daybook_entry{"1", "5/3 2024", "Salg; \"kontant\"", "5310", "S25", "1.000,00", "", "1100"},
       "2024-03-05T10:00:00Z|bogholder|KONTOR"},
      {Daybook_entry{}, "2024-03-05T10:00:00Z|bogholder|KONTOR"},  // empty lines are posted too
  };
  std::stringstream file;
  write_posted_daybook_entries(file, entries);
  EXPECT_EQ(file.str().substr(0, file.str().find('\n')),
            "\"bilag\";\"dato\";\"tekst\";\"konto\";\"moms\";\"til (debet)\";\"fra (kredit)\";\"modkonto\";\"bogført\"");
  // The vector starts with one default entry, so the equality below shows that the read replaces
  // the contents instead of appending to them.
  std::vector<Posted_daybook_entry> read(1);  // replaced, not added to
  read_posted_daybook_entries(file, read);
  EXPECT_EQ(read, entries);
}

TEST(posted_daybook_entries_test, short_and_long_rows_are_read_and_empty_lines_skipped) {
  // The first row has eight fields, so its bogfoert stays empty. The blank line gives no entry.
  // The last row's ninth field becomes bogfoert, and its tenth adds no entry.
  std::stringstream file(
      "bilag,dato,tekst,konto,moms,til (debet),fra (kredit),modkonto,bogført\n"
      "1,2024-01-02,a,5310,,100,,1100\n"
      "\n"
      "2,2024-01-03,b,5310,,200,,1100,t,overskud\n");
  std::vector<Posted_daybook_entry> read;
  read_posted_daybook_entries(file, read);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].modkonto, "1100");
  EXPECT_EQ(read[0].bogfoert, "");
  EXPECT_EQ(read[1].bilag, "2");
  EXPECT_EQ(read[1].bogfoert, "t");
}

}  // namespace
}  // namespace valnor
