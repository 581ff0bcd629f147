/*
 * Tests writing a key-value map as a two-column CSV text and reading it back into a map. written
 * and read_back run write_key_value_csv and read_key_value_csv through string streams, so a test
 * can check the exact text and what a read adds to a map it passes in. Cases cover key order,
 * empty values and keys, later rows replacing earlier ones, damaged input that must leave the map
 * untouched, and a seeded random round trip through a real file.
 */
#include "core/key_value_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/csv.h"
#include "support/expect_error.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

using testing::expect_runtime_error;

// Returns the exact text write_key_value_csv produces for the entries, with no file involved.
std::string written(const Key_values& entries) {
  std::ostringstream output;
  write_key_value_csv(output, entries);
  return output.str();
}

// entries is taken by value so a test can start from a non-empty map and see what the read adds or
// replaces.
Key_values read_back(const std::string& text, Key_values entries = {}) {
  std::istringstream input(text);
  read_key_value_csv(input, entries);
  return entries;
}

TEST(key_value_file_test, writes_quoted_rows_in_key_order_and_reads_them_back) {
  const Key_values entries = {{"Filversion", "4"}, {"Afsluttet", "nej"}};
  const std::string text = written(entries);
  // Rows come out sorted by key ("Afsluttet" before "Filversion"), each field quoted, whatever
  // order the map was built in.
  EXPECT_EQ(text, "\"Afsluttet\";\"nej\"\n\"Filversion\";\"4\"\n");
  EXPECT_EQ(read_back(text), entries);
}

TEST(key_value_file_test, empty_value_is_written_as_key_and_separator_and_reads_back_absent) {
  const std::string text = written({{"Navn", "Jensen"}, {"Tom", ""}});
  // The empty value is written as the quoted key and a bare separator; reading it gives no entry,
  // so key_value_or_empty is the way callers get "" back.
  EXPECT_EQ(text, "\"Navn\";\"Jensen\"\n\"Tom\";\n");
  const Key_values read = read_back(text);
  EXPECT_EQ(read, (Key_values{{"Navn", "Jensen"}}));
  EXPECT_EQ(key_value_or_empty(read, "Tom"), "");
  EXPECT_EQ(key_value_or_empty(read, "Navn"), "Jensen");
}

TEST(key_value_file_test, empty_key_cannot_make_the_reader_choose_another_separator) {
  // The empty key's value begins with ';' and holds commas inside its quotes, the characters a
  // reader could take for the file's separator.
  const Key_values entries = {{"", ";a,b,c"}, {"k", "v"}};
  const std::string text = written(entries);
  EXPECT_EQ(text, "\"\";\";a,b,c\"\n\"k\";\"v\"\n");
  EXPECT_EQ(read_back(text), entries);
}

TEST(key_value_file_test, reading_adds_to_the_map_and_the_last_row_wins) {
  // Fields after the value are dropped, a row with only a key and the blank line add nothing,
  // "a;3" replaces "a;1", and "c" survives from the map given in.
  const Key_values read = read_back("a;1;ignored\nkun nøgle\n\nb;2\na;3\n", {{"c", "bevaret"}, {"b", "gammel"}});
  EXPECT_EQ(read, (Key_values{{"a", "3"}, {"b", "2"}, {"c", "bevaret"}}));
}

TEST(key_value_file_test, line_one_holds_data_and_reports_its_error) {
  // With a header, a first line that does not parse only loses column names; here it would
  // lose an entry without a word.
  Key_values entries = {{"Filversion", "4"}};
  std::istringstream input("\"Navn\";\"Jensen\n\"Afsluttet\";\"nej\"\n");
  expect_runtime_error([&] { read_key_value_csv(input, entries); },
                       "fejl ved læsning af data i csv-format, linje 1:\nposition 15: uafsluttet felt ved linjeslut");
  // The failed read keeps the given entry and adds nothing from the readable second row.
  EXPECT_EQ(entries, (Key_values{{"Filversion", "4"}}));
}

TEST(key_value_file_test, damaged_file_gives_the_error_and_leaves_the_map_as_it_was) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  // The UTF-16 text is built with an explicit length of 8 because it holds NUL bytes that would
  // end a C string early.
  const Case cases[] = {
      {"UTF-16", std::string("\xFF\xFE\"\0a\0\"\0", 8),
       "Filen er i UTF-16 format (det, Microsoft kalder \"Unicode\"). Dette understøttes ikke - brug venligst UTF-8"},
      {"invalid UTF-8 in line 2", "\"a\";\"1\"\n\"b\";\"\xC3\"\n", "Filen er ikke i utf8-format! Linje 2"},
      {"control character in line 2", "\"a\";\"1\"\n\"b\";\"x\x02y\"\n", "Uventet kontroltegn i filen, linje 2: 2H"},
      {"bad quoting in line 3", "\"a\";\"1\"\n\"b\";\"2\"\n\"c\"x;\"3\"\n",
       "fejl ved læsning af data i csv-format, linje 3:\nposition 4: forventede separator eller linieslut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "a" is also the key of the first row of every case, so a row stored before the error would
    // show as "a" changed.
    Key_values entries = {{"a", "før"}, {"z", "bevaret"}};
    std::istringstream input(c.text);
    expect_runtime_error([&] { read_key_value_csv(input, entries); }, c.message);
    EXPECT_EQ(entries, (Key_values{{"a", "før"}, {"z", "bevaret"}}));
  }
}

TEST(key_value_file_test, maps_of_storable_texts_round_trip_through_a_file) {
  // The pieces include the separator, comma, quote, tab and multi-byte UTF-8 letters, the
  // characters most likely to need quoting or to change on the way.
  static const std::string pieces[] = {"a", "Q", "9", " ", ";", ",", "\"", "\t", "æ", "Ø", "å", "€"};
  // A fixed seed gives the same 1000 random maps on every run.
  std::mt19937 generator(5);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 10);
  std::uniform_int_distribution<int> count(0, 8);
  const auto random_text = [&] {
    std::string text;
    for (int i = length(generator); i > 0; --i) text += pieces[piece(generator)];
    return text;
  };
  // These options are handed to csv::row_round_trip_problem to judge whether a key-value pair
  // survives a write and a read unchanged.
  const csv::options how{';', true};
  valnor::testing::Temporary_folder folder;
  for (int i = 0; i < 1000; ++i) {
    Key_values entries;
    for (int n = count(generator); n > 0; --n) {
      const std::string key = random_text();
      const std::string value = random_text();
      // Only what the file can hold unchanged is stored; an empty value is no entry by design.
      if (csv::row_round_trip_problem({key, value}, how).empty() && !value.empty()) entries[key] = value;
    }
    const auto path = folder / "indstillinger.csv";
    valnor::testing::write_file(path, written(entries));
    // Binary mode keeps the line endings as written, so the reader sees the bytes the writer
    // produced.
    std::ifstream input(path, std::ios::binary);
    Key_values read;
    read_key_value_csv(input, read);
    // On a mismatch the file's text is printed, and ASSERT stops the loop at the first failing
    // map.
    ASSERT_EQ(read, entries) << valnor::testing::read_file(path);
  }
}

}  // namespace
}  // namespace valnor
