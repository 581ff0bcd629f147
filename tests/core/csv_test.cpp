/*
 * Tests the csv reader and writer. The reader takes an istream, a flag to set the first row aside,
 * and options; separator 0 makes it choose between ';', ',' and tab. first_row returns the header,
 * get_line gives the rows, and line_number tells which line each row came from. The writer quotes
 * fields, doubles inner quotes and drops control characters. field_round_trip_problem and
 * row_round_trip_problem say what the reader would change, and the final test checks them on
 * random rows written and read back.
 */
#include "core/csv.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <stdexcept>

#include "core/logging.h"
#include "core/utf_convert.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"

namespace valnor::csv {
namespace {

using testing::expect_runtime_error;

// Collects rows until get_line reports the end. A bad stream at that point would mean reading
// stopped on an I/O failure, not at the end of the text.
std::vector<Row> read_rows(std::istream& input, reader& csv_reader) {
  std::vector<Row> rows;
  Row row;
  while (csv_reader.get_line(row)) rows.push_back(row);
  EXPECT_FALSE(input.bad());
  return rows;
}

std::vector<Row> read_all(const std::string& text, bool skip_first_row, char separator = 0) {
  std::istringstream input(text);
  reader csv_reader(input, skip_first_row, options{separator, true});
  return read_rows(input, csv_reader);
}

// The message of the runtime error that reading the whole text raises; "" when none.
std::string read_error(const std::string& text, bool skip_first_row = true, char separator = 0) {
  try {
    read_all(text, skip_first_row, separator);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

// The rows every sample text must give, whatever its separator. The quoted fields contain the
// other separators, so splitting on the wrong one would produce different fields.
const std::vector<Row> sample_rows = {
    {"quoted,;", "unquoted", "a;b", "c"},
    {"1", "2", "3", "4"},
    {"a", "b", "c", "d,e"},
};

TEST(csv_test, reader_chooses_the_separator_that_gives_most_fields) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The same rows written with each separator, mixing LF and CR LF line ends. The last text also
  // begins with a byte-order mark, which must not end up in the first field.
  const Case cases[] = {
      {"comma", "\"quoted,;\",unquoted,\"a;b\",c\n\"1\",2,3,\"4\"\r\n\"a\",b,c,\"d,e\"\n"},
      {"tab", "\"quoted,;\"\tunquoted\t\"a;b\"\tc\n\"1\"\t2\t3\t\"4\"\r\n\"a\"\tb\tc\t\"d,e\"\n"},
      {"semicolon", "\"quoted,;\";unquoted;\"a;b\";c\n\"1\";2;3;\"4\"\r\n\"a\";b;c;\"d,e\"\n"},
      {"semicolon behind a byte-order mark",
       "\xEF\xBB\xBF\"quoted,;\";unquoted;\"a;b\";c\r\n\"1\";2;3;\"4\"\r\n\"a\";b;c;\"d,e\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_all(c.text, false), sample_rows);
    // When the first row is skipped it is kept aside, and first_row returns it instead of
    // get_line.
    EXPECT_EQ(read_all(c.text, true), std::vector<Row>(sample_rows.begin() + 1, sample_rows.end()));
    std::istringstream input(c.text);
    reader csv_reader(input, true, options{0, true});
    EXPECT_EQ(csv_reader.first_row(), sample_rows[0]);
  }
  // One field with every candidate: the tie keeps ';'.
  EXPECT_EQ(read_all("navn\na;b,c\td\n", true), (std::vector<Row>{{"a", "b,cd"}}));
}

TEST(csv_test, reader_splits_fields_and_cleans_them) {
  struct Case {
    const char* line;
    Row expected;
  };
  // Each line follows the header "h1;h2", which is skipped, so only the splitting and cleaning of
  // fields is being tested.
  const Case cases[] = {
      {"a;b;", {"a", "b"}},                              // a final separator starts no field
      {";", {""}},                                       // one separator is one empty field
      {"a;;b", {"a", "", "b"}},                          // empty middle field
      {"", {}},                                          // empty line, no fields
      {"   ", {""}},                                     // blanks only
      {"\"x\"\"y\"\"z\";w", {"x\"y\"z", "w"}},           // doubled quotes become single
      {"ab\"c;d", {"ab\"c", "d"}},                       // a quote inside an unquoted field stays
      {"a\tb ; \" c \" ", {"ab", "\" c \""}},           // TAB removed, blanks trimmed; a blank before
                                                         // the quote makes the field unquoted
      {"\"a;b\";\"\"", {"a;b", ""}},                     // separator inside quotes, empty quoted field
      {"\"\xC3\xA6\";\xC3\xB8\r", {"æ", "ø"}},            // CR at the end of the line is a line end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(read_all(std::string("h1;h2\n") + c.line + "\n", true), std::vector<Row>{c.expected});
  }
}

TEST(csv_test, reader_keeps_its_limits_on_lines_and_fields) {
  // A field of 300 characters is cut to 256.
  const std::string long_field(300, 'x');
  EXPECT_EQ(read_all("h\n" + long_field + ";b\n", true), (std::vector<Row>{{std::string(256, 'x'), "b"}}));

  // 4096 code points of a line are kept, counted in characters rather than bytes.
  std::string long_line;
  // 'æ' takes two bytes, so 4000 of them are 8000 bytes but only 4000 code points. The first field
  // is cut to 256 code points. The line keeps 4096 code points, which leaves 4096 - 4000 - 1 = 95
  // 'y's for the second field.
  for (int i = 0; i < 4000; ++i) long_line += "æ";
  long_line += ";" + std::string(200, 'y');
  const std::vector<Row> rows = read_all("h\n" + long_line + "\n", true);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), 2u);
  EXPECT_EQ(ucs_length(rows[0][0]), 256u);
  EXPECT_EQ(rows[0][1], std::string(95, 'y')) << "4000 + 1 + 95 code points are kept";
}

TEST(csv_test, reader_replaces_byte_sequences_that_are_not_characters) {
  struct Case {
    const char* what;
    std::string line;
    std::string field;
  };
  // Each bad sequence becomes this one three-byte sequence, however many bytes it had.
  const std::string replacement = "\xEF\xBF\xBD";
  // The last two cases show that a byte-order mark is dropped only where a line starts, including
  // lines after the first.
  const Case cases[] = {
      {"plain Danish text is kept", "blåbærgrød", "blåbærgrød"},
      {"over-long form of NUL", "a\xC0\x80" "b", "a" + replacement + "b"},
      {"surrogate", "a\xED\xA0\x80" "b", "a" + replacement + "b"},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80" "b", "a" + replacement + "b"},
      {"sequence cut off at the line end", "ab\xC3", "ab" + replacement},
      {"byte-order mark starting a later line", "\xEF\xBB\xBF" "ab", "ab"},
      {"byte-order mark inside a line", "a\xEF\xBB\xBF" "b", "a\xEF\xBB\xBF" "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read_all("h\n" + c.line + "\n", true), (std::vector<Row>{{c.field}}));
  }
}

TEST(csv_test, reader_refuses_damaged_input_with_the_line_number) {
  struct Case {
    const char* what;
    std::string text;
    bool skip_first_row;
    std::string message;
  };
  // The UTF-16 message appears with or without a line feed; the third case shows it is reported
  // instead of the line-length error.
  const std::string utf16 =
      "Filen er i UTF-16 format (det, Microsoft kalder \"Unicode\"). Dette understøttes ikke - brug venligst UTF-8";
  const std::string lead_in = "fejl ved læsning af data i csv-format, linje ";
  // Line numbers count every physical line, including the header and blank lines; positions count
  // from 1 within the line. Control characters are reported as hexadecimal codes followed by 'H'.
  // A header that fails to parse raises nothing. 65536 bytes is the longest line allowed, and
  // 65537 is refused.
  const Case cases[] = {
      {"UTF-16 little-endian", std::string("\xFF\xFEh\0i\0\n\0", 8), true, utf16},
      {"UTF-16 big-endian mark alone", "\xFE\xFF", true, utf16},
      {"UTF-16 without any line feed", "\xFF\xFE" + std::string(70000, 'x'), true, utf16},
      {"unclosed quote", "h\n\"abc\n", true, lead_in + "2:\nposition 5: uafsluttet felt ved linjeslut"},
      {"text after a closing quote", "h\n\"ab\"c;d\n", true, lead_in + "2:\nposition 5: forventede separator eller linieslut"},
      {"blank lines are counted", "h\n\n\n\"x\n", true, lead_in + "4:\nposition 3: uafsluttet felt ved linjeslut"},
      {"CR inside line 4", "h\na\nb\nc\rd\n", true, "Uventet kontroltegn i filen, linje 4: dH"},
      {"ESC in line 1", "h\x1b\n", true, "Uventet kontroltegn i filen, linje 1: 1bH"},
      {"NUL in line 2", std::string("h\na\0b\n", 6), true, "Uventet kontroltegn i filen, linje 2: 0H"},
      {"invalid UTF-8", "h\nok\n\xC3(\n", true, "Filen er ikke i utf8-format! Linje 3"},
      {"invalid UTF-8 in line 1", "\xC3(\nok\n", true, "Filen er ikke i utf8-format! Linje 1"},
      {"over-long line 3", "h\na\n" + std::string(65537, 'x') + "\n", true,
       "For lang linje i filen, linje 3: mere end 65536 byte"},
      {"file without line feed", std::string(200000, 'x'), true, "For lang linje i filen, linje 1: mere end 65536 byte"},
      {"bad first row of data", "\"a\";\"b\nc;d\n", false, lead_in + "1:\nposition 7: uafsluttet felt ved linjeslut"},
      {"header that does not parse", "\"a\"x;b\nc;d\n", true, ""},
      {"longest line allowed", "h\n" + std::string(65536, 'x') + "\n", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read_error(c.text, c.skip_first_row), c.message);
  }
}

TEST(csv_test, parse_error_is_logged_at_debug_level_with_the_line) {
  valnor::testing::Temporary_folder folder;
  // Sends the log to a file in the temporary folder and lowers the level to debug, so the reader's
  // parse message gets recorded.
  logging::set_log_file(std::ios_base::out | std::ios_base::app, folder / "talvero.log");
  logging::set_level(logging::severity_level::debug);
  const std::string message = read_error("h\n\"abc\n");
  { logging::logging_control closes_the_log; }
  // Restores the info level so that later tests do not log at debug.
  logging::set_level(logging::severity_level::info);
  EXPECT_EQ(message, "fejl ved læsning af data i csv-format, linje 2:\nposition 5: uafsluttet felt ved linjeslut");
  EXPECT_NE(valnor::testing::read_file(folder / "talvero.log")
                .find("] csv::reader::get line 2: \"\"abc\": position 5: uafsluttet felt ved linjeslut[$]"),
            std::string::npos);
}

TEST(csv_test, header_that_does_not_parse_leaves_first_row_empty) {
  // The header fails to parse, yet construction does not throw: first_row stays empty and the data
  // rows still come through.
  std::istringstream input("\"a\"x;b\nc;d\n");
  reader csv_reader(input, true, options{0, true});
  EXPECT_EQ(csv_reader.first_row(), Row{});
  EXPECT_EQ(read_rows(input, csv_reader), (std::vector<Row>{{"c", "d"}}));
}

// An endless line: a reader that kept whole lines would never return from it.
class Endless_line : public std::streambuf {
public:
  // Fills one block with 'x', which underflow hands out again each time, so the stream has no end
  // and no line feed.
  Endless_line() { std::fill(std::begin(block_), std::end(block_), 'x'); }

protected:
  int_type underflow() override {
    setg(block_, block_, block_ + sizeof block_);
    return traits_type::to_int_type(block_[0]);
  }

private:
  char block_[4096];
};

class Failing_after_first_line : public std::streambuf {
public:
  // The four bytes of one line are available without any underflow; the next read that needs more
  // data calls underflow, which throws.
  Failing_after_first_line() { setg(text_, text_, text_ + 4); }

protected:
  int_type underflow() override { throw std::runtime_error("disk fejlede"); }

private:
  char text_[5] = "a;b\n";
};

TEST(csv_test, reader_reports_streams_that_fail) {
  Endless_line endless;
  std::istream endless_input(&endless);
  EXPECT_THROW(
      {
        try {
          // Construction reads a line, since the first row is set aside there, so the over-long
          // line error comes from the constructor.
          reader csv_reader(endless_input, true, options{0, true});
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "For lang linje i filen, linje 1: mere end 65536 byte");
          throw;
        }
      },
      std::runtime_error);

  Failing_after_first_line failing;
  std::istream failing_input(&failing);
  // Construction uses up the four buffered bytes as the header; the next get_line needs more data
  // and reaches the throwing underflow.
  reader csv_reader(failing_input, true, options{0, true});
  Row row;
  expect_runtime_error([&] { csv_reader.get_line(row); }, "fejl under læsning");

  std::istringstream already_failed("a;b\n");
  // A stream that has already failed before construction is refused with the error for opening the
  // file.
  already_failed.setstate(std::ios_base::failbit);
  expect_runtime_error([&] { reader failed_reader(already_failed, true, options{0, true}); },
                       "fejl ved åbning af filen");
}

TEST(csv_test, reader_gives_the_first_row_once_and_then_ends) {
  std::istringstream input("a;b");
  reader csv_reader(input, false, options{0, true});
  // The row starts with stale content to show that get_line replaces it, and empties it once the
  // rows run out.
  Row row{"stale"};
  ASSERT_TRUE(csv_reader.get_line(row)) << "a last line without line end is still a row";
  EXPECT_EQ(row, (Row{"a", "b"}));
  EXPECT_FALSE(csv_reader.get_line(row));
  EXPECT_EQ(row, Row{});

  EXPECT_EQ(read_all("", false), std::vector<Row>{});
  EXPECT_EQ(read_all("", true), std::vector<Row>{});
}

TEST(csv_test, reader_tells_the_line_each_row_came_from) {
  struct Case {
    bool skip_first_row;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {true, {2, 3, 4}},     // the header is line 1
      {false, {1, 2, 3, 4}}, // line 1 is data
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip_first_row);
    // A blank line and CR LF line ends count like any other line.
    std::istringstream input("a;b\r\n\nc;d\n\"e\";f");
    reader csv_reader(input, c.skip_first_row, options{0, true});
    std::vector<int> lines;
    Row row;
    while (csv_reader.get_line(row)) lines.push_back(csv_reader.line_number());
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(csv_test, writer_quotes_doubles_and_drops_controls) {
  const Row row = {"a\"b", "", "c"};
  std::ostringstream quoted;
  // With quoting on, every non-empty field is quoted and its inner quotes are doubled, while the
  // empty field is left as nothing between two separators.
  writer(quoted, options{';', true}).write_row(row);
  EXPECT_EQ(quoted.str(), "\"a\"\"b\";;\"c\"\n");

  std::ostringstream plain;
  writer(plain, options{';', false}).write_row(row);
  EXPECT_EQ(plain.str(), "a\"b;;c\n");

  // Quoted empty fields read back, a last one too.
  std::ostringstream all_quoted;
  // The third option quotes empty fields too. A trailing empty field then survives as a pair of
  // quotes, although an unquoted final separator starts no field.
  writer(all_quoted, options{';', true, true}).write_row({"a", ""});
  EXPECT_EQ(all_quoted.str(), "\"a\";\"\"\n");
  std::istringstream input(all_quoted.str());
  Row read_back;
  reader(input, false, options{';', true}).get_line(read_back);
  EXPECT_EQ(read_back, (Row{"a", ""}));

  std::ostringstream cleaned;
  // This constructor writes its header row at once. A tab inside a field becomes a blank, CR, LF
  // and 0x7F are dropped, and an empty row writes only a line end.
  writer cleaning(cleaned, Row{"x", "y"}, options{'\t', true});
  cleaning.write_row({"a\tb", "c\r\nd\x7F"});
  cleaning.write_row({});
  EXPECT_EQ(cleaned.str(), "\"x\"\t\"y\"\n\"a b\"\t\"cd\"\n\n");

  std::ostringstream no_header;
  // An empty header writes nothing, not even a line end.
  writer(no_header, Row{}, options{';', true});
  EXPECT_EQ(no_header.str(), "");
}

TEST(csv_test, row_helpers) {
  EXPECT_TRUE(all_fields_empty({}));
  EXPECT_TRUE(all_fields_empty({"", ""}));
  EXPECT_FALSE(all_fields_empty({"", "x"}));
  EXPECT_EQ(field_or_empty({"a", "b"}, 1), "b");
  EXPECT_EQ(field_or_empty({"a", "b"}, 5), "");
}

TEST(csv_test, round_trip_problem_names_what_the_reader_would_change) {
  struct Case {
    std::string field;
    options how;
    std::string problem;
  };
  // With quoting off, the separator or a leading quote would change the fields, while a later
  // quote and a different separator do no harm.
  const Case cases[] = {
      {"Æble; \"grød\", mælk", {';', true}, ""},                                      // quoting keeps everything
      {"", {';', true}, ""},                                                          // empty
      {"a\tb", {';', true}, "teksten indeholder et kontroltegn (fx tabulator eller linjeskift)"},
      {"to\nlinjer", {';', true}, "teksten indeholder et kontroltegn (fx tabulator eller linjeskift)"},
      {" a", {';', true}, "teksten begynder eller slutter med mellemrum"},
      {"a ", {';', true}, "teksten begynder eller slutter med mellemrum"},
      {std::string(256, 'x'), {';', true}, ""},                                       // at the limit
      {std::string(257, 'x'), {';', true}, "teksten er længere end 256 tegn"},
      {"\xC3", {';', true}, "teksten er ikke gyldig UTF-8"},
      // A byte-order mark is dropped at a line start; it is valid UTF-8, so it is named.
      {"\xEF\xBB\xBF" "a", {';', true}, "teksten begynder med det usynlige tegn U+FEFF (byte-order-mark)"},
      {"\xEF\xBB\xBF" "a\xC3", {';', true}, "teksten er ikke gyldig UTF-8"},           // and more that is not
      {"a\xEF\xBB\xBF", {';', true}, ""},                                                // kept inside the text
      {"a;b", {';', false}, "teksten indeholder skilletegnet ';'"},
      {"\"a\"", {',', false}, "teksten begynder med et anførselstegn"},
      {"a\"b,c", {';', false}, ""},                                                    // safe without quotes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.field));
    EXPECT_EQ(field_round_trip_problem(c.field, c.how), c.problem);
  }
  EXPECT_EQ(row_round_trip_problem({"a", " b"}, {';', true}), "felt 2: teksten begynder eller slutter med mellemrum");
  const Row wide_row(16, std::string(255, 'x'));  // 16 * 257 + 15 separators > 4096
  EXPECT_EQ(row_round_trip_problem(wide_row, {';', true}), "rækken fylder mere end 4096 tegn i filen");
  // Fifteen quoted fields of 257 characters plus 14 separators make 3869 characters, which is
  // within the limit.
  EXPECT_EQ(row_round_trip_problem(Row(15, std::string(255, 'x')), {';', true}), "");
}

// A clean field has nothing the reader would change; any other field often has.
std::string random_field(std::mt19937& generator, bool clean) {
  // printable holds separators, a quote, a blank and multibyte letters; troublesome holds control
  // characters the reader removes or refuses.
  static const std::string printable[] = {"a", "Z", "7", " ", ";", ",", "\"", "æ", "ø", "å", "Å", "€", "'"};
  static const std::string troublesome[] = {"\t", "\r", "\n", "\x01", "\x7F"};
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<std::size_t> pick_printable(0, std::size(printable) - 1);
  std::uniform_int_distribution<std::size_t> pick_troublesome(0, std::size(troublesome) - 1);
  // Roughly 3% of unclean fields are 260 characters long, beyond the 256 limit, and each character
  // of an unclean field has a 4% chance of being a control character.
  const bool long_field = !clean && percent(generator) < 3;
  std::string field;
  for (int i = long_field ? 260 : length(generator); i > 0; --i) {
    const bool trouble = !clean && percent(generator) < 4;
    field += trouble ? troublesome[pick_troublesome(generator)] : printable[pick_printable(generator)];
  }
  // Clean fields lose their leading and trailing blanks, which the round-trip check would report.
  // They can still hold a separator, which fails when quoting is off.
  if (clean) {
    while (field.starts_with(' ')) field.erase(0, 1);
    while (field.ends_with(' ')) field.pop_back();
  }
  return field;
}

TEST(csv_test, rows_that_pass_the_check_read_back_unchanged) {
  int files_that_pass = 0;
  int files_that_fail = 0;
  // Fixed seeds make the run repeatable. Each seed writes 1500 files of three rows, cycling
  // through four kinds of options, and half of the files are clean.
  for (const unsigned seed : {11u, 12u, 13u}) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> field_count(0, 7);
    const options kinds[] = {{';', true}, {'\t', true}, {',', true}, {';', false}};
    for (int i = 0; i < 1500; ++i) {
      const options how = kinds[i % std::size(kinds)];
      const bool clean = i % 8 < 4;
      std::vector<Row> rows(3);
      for (Row& row : rows)
        for (int f = field_count(generator); f > 0; --f) row.push_back(random_field(generator, clean));
      std::ostringstream output;
      writer file_writer(output, how);
      for (const Row& row : rows) file_writer.write_row(row);
      SCOPED_TRACE(::testing::PrintToString(output.str()));

      bool all_pass = true;
      for (const Row& row : rows) all_pass = all_pass && row_round_trip_problem(row, how).empty();
      ++(all_pass ? files_that_pass : files_that_fail);
      if (!all_pass) {
        // With quotes on nothing can break the file; a field that fails the check reads back changed.
        if (!how.quote) continue;
        const std::vector<Row> read = read_all(output.str(), false, how.separator);
        ASSERT_EQ(read.size(), rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
          for (std::size_t f = 0; f < rows[r].size(); ++f)
            if (!field_round_trip_problem(rows[r][f], how).empty()) {
              ASSERT_NE(field_or_empty(read[r], f), rows[r][f]);
            }
        continue;
      }
      // Every field must read back unchanged. The reader may return fewer fields, and
      // field_or_empty reads each missing one as empty, so only empty fields can be missing.
      const std::vector<Row> read = read_all(output.str(), false, how.separator);
      ASSERT_EQ(read.size(), rows.size());
      for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_LE(read[r].size(), rows[r].size());
        for (std::size_t f = 0; f < rows[r].size(); ++f) ASSERT_EQ(field_or_empty(read[r], f), rows[r][f]);
      }
    }
  }
  // Both kinds of file must be common, or the property proves little.
  EXPECT_GT(files_that_pass, 1000);
  EXPECT_GT(files_that_fail, 1000);
}

}  // namespace
}  // namespace valnor::csv
