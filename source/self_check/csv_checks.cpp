#include "self_check/suites.h"

#include <gsl/narrow>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/csv.h"
#include "self_check/self_check.h"

namespace valnor {

namespace {

// The same three lines with each separator. The quoted fields of line 1 hold the other
// separators, line ends are mixed, and the last holds a UTF-8 byte-order mark and CR LF only.
struct Data_text {
  const char* letter;
  std::string bytes;
};

const Data_text data_texts[] = {
    {"a", "\"quoted,;\",unquoted,\"a;b\",c\n\"1\",2,3,\"4\"\r\n\"a\",b,c,\"d,e\"\n"},
    {"b", "\"quoted,;\"\tunquoted\t\"a;b\"\tc\n\"1\"\t2\t3\t\"4\"\r\n\"a\"\tb\tc\t\"d,e\"\n"},
    {"c", "\"quoted,;\";unquoted;\"a;b\";c\n\"1\";2;3;\"4\"\r\n\"a\";b;c;\"d,e\"\n"},
    {"d", "\xEF\xBB\xBF\"quoted,;\";unquoted;\"a;b\";c\r\n\"1\";2;3;\"4\"\r\n\"a\";b;c;\"d,e\"\r\n"},
};

// A header row kept apart and the separator chosen from it, as every imported file is read.
constexpr bool keep_first_row_apart = true;
const csv::options choose_separator{0, true};

void check_data_text(const Data_text& data) {
  std::istringstream input(data.bytes);
  csv::reader reader(input, keep_first_row_apart, choose_separator);
  std::vector<csv::Row> rows;
  for (csv::Row row; reader.get_line(row);) rows.push_back(row);

  const std::string prefix = std::string("csv") + data.letter;
  const auto id = [&](int n) { return prefix + std::to_string(n); };
  check_equal(gsl::narrow<int>(rows.size()), 2, id(1));
  check_equal(rows.at(0).at(0), "1", id(2));
  check_equal(rows.at(0).at(1), "2", id(3));
  check_equal(rows.at(0).at(2), "3", id(4));
  check_equal(rows.at(0).at(3), "4", id(5));
  check_equal(rows.at(1).at(3), "d,e", id(6));
  check_equal(csv::field_or_empty(reader.first_row(), 0), "quoted,;", id(7));
  check_equal(csv::field_or_empty(reader.first_row(), 1), "unquoted", id(8));
  check_equal(csv::field_or_empty(reader.first_row(), 2), "a;b", id(9));
  check_equal(csv::field_or_empty(reader.first_row(), 17), "", id(10));
  check_equal(gsl::narrow<int>(reader.first_row().size()), 4, id(11));
}

void check_refuses_utf16(const std::string& bytes, std::string_view id) {
  check_throws_matching<std::runtime_error>(
      id,
      [&] {
        std::istringstream input(bytes);
        csv::reader reader(input, keep_first_row_apart, choose_separator);
      },
      "UTF-16");
}

}  // namespace

void post_test_csv() {
  for (const Data_text& data : data_texts) check_data_text(data);
  // The byte-order mark alone is enough to tell.
  check_refuses_utf16(std::string("\xFE\xFF", 2), "csve1");
  check_refuses_utf16(std::string("\xFF\xFEh", 3), "csve2");
}

}  // namespace valnor
