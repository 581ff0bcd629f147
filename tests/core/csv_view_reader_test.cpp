#include "core/csv_view_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace valnor::csv {
namespace {

// The rows a reader gives, up to the error that ends its reading, if any.
struct Outcome {
  std::vector<Row> rows;
  std::string error;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
  for (const Row& row : outcome.rows) {
    stream << "[";
    for (const std::string& field : row) stream << "<" << field << ">";
    stream << "]";
  }
  return stream << " error: " << outcome.error;
}

Outcome read_whole(const std::string& text, bool skip_first_row, char separator) {
  Outcome outcome;
  try {
    std::istringstream input(text);
    reader csv_reader(input, skip_first_row, options{separator, true});
    Row row;
    while (csv_reader.get_line(row)) outcome.rows.push_back(row);
  } catch (const std::runtime_error& error) {
    outcome.error = error.what();
  }
  return outcome;
}

Outcome read_in_blocks(const std::string& text, bool skip_first_row, char separator, std::size_t block_size) {
  Outcome outcome;
  try {
    view_reader csv_reader(skip_first_row, options{separator, true});
    View_row row;
    const auto take_rows = [&] {
      while (csv_reader.next_row(row)) outcome.rows.emplace_back(row.begin(), row.end());
    };
    const std::string_view all(text);
    for (std::size_t at = 0; at < all.size(); at += block_size) {
      csv_reader.add_block(all.substr(at, block_size));
      take_rows();
    }
    csv_reader.end_input();
    take_rows();
  } catch (const std::runtime_error& error) {
    outcome.error = error.what();
  }
  return outcome;
}

// Whatever the text and however it is cut into blocks, the view reader gives what csv::reader
// gives: the same rows and the same error after them.
void expect_read_alike(const std::string& text) {
  for (const bool skip_first_row : {true, false})
    for (const char separator : {'\0', ';'}) {
      const Outcome expected = read_whole(text, skip_first_row, separator);
      for (const std::size_t block_size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                           std::size_t{64}, std::size_t{4096}, text.size() + 1}) {
        SCOPED_TRACE(testing::Message() << "skip " << skip_first_row << ", separator " << int{separator}
                                        << ", blocks of " << block_size);
        EXPECT_EQ(read_in_blocks(text, skip_first_row, separator, block_size), expected);
      }
    }
}

const std::string header = "\"a\";\"b\";\"c\"\n";

TEST(csv_view_reader_test, reads_every_layout_of_a_file_as_the_general_reader_does) {
  const std::string long_field(300, 'x');
  const std::string long_danish_field(200, 'a');
  const std::string cases[] = {
      // the program's own rows, with and without quotes, and the last line without its end
      header + "\"1\";\"2024-01-01\";\"Køb\"\n\"2\";;\"-1.234,56\"\n3;x;y",
      // CR LF and more CR at a line's end; a CR inside a line; a control byte; DEL
      header + "\"1\";\"2\"\r\n\"3\";\"4\"\r\r\r\n",
      header + "\"1\"\r;\"2\"\n",
      header + "a;\x01;b\n",
      header + "a;b\x7f;c\n",
      // blanks and TABs around and inside fields, TAB as the separator
      header + " a ;\tb; \"c\" ;d\te\n\"x\ty\";z\n",
      "a\tb\tc\n1\t\"2\t3\"\t4\n\"5\"\t6 \t\n",
      // commas chosen from line 1, a tie that keeps ';', a header that does not parse
      "a,b,c\n1,\"2,3\",4\n",
      "a\n1;2,3\n",
      "\"a\"x;b\n1;2\n",
      // doubled quotes, a quote inside an unquoted field, quotes out of place
      header + "\"a \"\"b\"\"\";c\"d;\"\"\"\"\n",
      header + "\"a\"b;c\n",
      header + "\"abc\n",
      header + "x;\"a\";\n;\n\n;;\n",
      // fields longer than a field keeps, in bytes and in letters
      header + long_field + ";\"" + long_field + "\"\n",
      header + long_danish_field + "æ;\"" + long_danish_field + "ø\"\n",
      // lines longer than a line keeps, and than any line the reader takes
      header + std::string(5000, 'y') + ";z\n",
      header + "\"" + std::string(3000, 'a') + "æ" + std::string(3000, 'a') + "\";z\n",
      header + std::string(5000, 'y') + "\r\r\n",
      header + std::string(65536, 'y') + "\nz\n",
      header + std::string(65537, 'y') + "\nz\n",
      std::string(70000, 'y'),
      // bytes that are not UTF-8, an overlong form, a surrogate, a byte-order mark
      header + "a;\xC3\x28;b\n",
      header + "a;\xC0\xAF;b\n",
      header + "a;\xED\xA0\x80;b\n",
      "\xEF\xBB\xBF" + header + "\xEF\xBB\xBF" "a;b\n",
      "\xFF\xFE" + header,
      "\xFE\xFF" + std::string(70000, 'y'),
      // nothing, a line end alone, a header alone
      "",
      "\n",
      "\n\n",
      header,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 200));
    expect_read_alike(text);
  }
}

TEST(csv_view_reader_test, reads_random_bytes_as_the_general_reader_does) {
  const std::vector<std::string> pieces = {
      "\"", "\"\"", ";", ",", "\t", " ", "a", "1", "æ", "Ø", "\r", "\n", "\n", "\n", "\x01", "\x7f", "\xC3", "\xFF",
      "\xEF\xBB\xBF", "abc", "-1.234,56", "2024-01-31", std::string(300, 'x'), std::string(130, 'y') + "å",
  };
  std::mt19937 random(1605);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 60);
  for (int round = 0; round < 1500; ++round) {
    std::string text = round % 2 == 0 ? header : "";
    for (int i = length(random); i > 0; --i) text += pieces[piece(random)];
    SCOPED_TRACE(round);
    expect_read_alike(text);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace valnor::csv
