#include "remote_backup/configuration_file.h"

#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace valnor {
namespace {

// Wraps the text in a string stream so each test can parse literal text. The name given here is
// the one error messages quote.
Configuration_file parse(const std::string& text, char separator = '=', const std::string& name = "backup.cfg") {
  std::istringstream input(text);
  return Configuration_file(input, name, separator);
}

// Returns the text of the runtime error that parsing throws, or "no error" when parsing succeeds.
std::string error_of_parsing(const std::string& text) {
  try {
    parse(text);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no error";
}

TEST(configuration_file_test, reads_keys_by_section_with_their_lines) {
  // The trailing numbers are the line numbers each lookup must report. Blank, comment and header
  // lines count too.
  const Configuration_file file = parse(
      "target = backup.example\n"            // 1
      "  # an indented comment\n"            // 2
      "note = value # not a comment\n"       // 3
      "key=\tvalue\r\n"                      // 4
      "a\tb = c\n"                           // 5
      "=no key\n"                            // 6
      "flag\n"                               // 7
      "port=1\n"                             // 8
      "expr = b = c\n"                       // 9
      "port=2\n"                             // 10
      "[ Server ]\n"                         // 11
      "host = first\n"                       // 12
      "[a]\n"                                // 13
      "x = 1\n"                              // 14
      "[b]\n"                                // 15
      "[a]\n"                                // 16
      "y = 2\n"                              // 17
      "[a]]\n"                               // 18
      "z = 3");                              // 19, no final line end
  struct Case {
    const char* section;
    const char* key;
    int line;
    const char* value;
  };
  const Case cases[] = {
      {"", "target", 1, "backup.example"},      // spaces around the separator trimmed
      {"", "#", 0, "default"},                  // comment lines store nothing
      {"", "note", 3, "value # not a comment"}, // "#" inside a line is text
      {"", "key", 4, "value"},                  // tab and carriage return dropped
      {"", "ab", 5, "c"},                       // control bytes go inside keys too
      {"", "", 0, "default"},                   // a line without key is ignored
      {"", "flag", 7, ""},                      // no separator: the empty value
      {"", "expr", 9, "b = c"},                 // split at the first separator
      {"", "port", 10, "2"},                    // the last line wins
      {"", "Port", 0, "default"},               // keys are case-sensitive
      {"Server", "host", 12, "first"},          // header name trimmed
      {"server", "host", 0, "default"},         // section names are case-sensitive
      {"a", "x", 0, "default"},                 // a repeated section replaces the earlier block
      {"a", "y", 17, "2"},                      //
      {"b", "y", 0, "default"},                 // an empty section
      {"a]", "z", 19, "3"},                     // only the last "]" closes; last line without line end
      {"missing", "target", 0, "default"},      // no such section
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    // The third argument is the value returned when the section or key is absent.
    const Configuration_value value = file.get(c.section, c.key, "default");
    EXPECT_EQ(value.section, c.section);
    EXPECT_EQ(value.key, c.key);
    EXPECT_EQ(value.line, c.line);
    EXPECT_EQ(value.value, c.value);
  }
}

TEST(configuration_file_test, empty_header_replaces_the_leading_block) {
  const Configuration_file file = parse("target=x\n[]\nport=1\n");
  EXPECT_EQ(file.get("", "target", "-").value, "-");
  EXPECT_EQ(file.get("", "port", "-").line, 3);
  EXPECT_EQ(parse("").get("", "target", "-").line, 0);
}

TEST(configuration_file_test, uses_the_separator_it_is_given) {
  // Only the first ':' splits the line, so the time keeps its colons. Exact key case means
  // "Content-Length" does not find "content-length".
  const Configuration_file header = parse("Time: 10:20:30\ncontent-length: 5\n", ':');
  EXPECT_EQ(header.get("", "Time", "").value, "10:20:30");
  EXPECT_EQ(header.get("", "Content-Length", "none").value, "none");
}

TEST(configuration_file_test, cuts_a_long_line_at_256_characters_not_bytes) {
  std::string long_value;
  for (int i = 0; i < 300; ++i) long_value += "æ";
  // Three hundred two-byte characters follow "k=". The line is cut at 256 characters, which leaves
  // 254 for the value, or 508 bytes.
  const Configuration_value value = parse("k=" + long_value + "\n").get("", "k", "");
  EXPECT_EQ(value.value, long_value.substr(0, 254 * 2));
}

TEST(configuration_file_test, refuses_a_section_header_without_its_bracket) {
  EXPECT_EQ(error_of_parsing("a=1\n\n#\n[x]\nb\n\n[abc\n"),
            "konfigurationsfil \"backup.cfg\", linje 7: forventede afsluttende ']'");
  EXPECT_EQ(error_of_parsing("["), "konfigurationsfil \"backup.cfg\", linje 1: forventede afsluttende ']'");
  // A space after the closing bracket does not make the header invalid.
  EXPECT_EQ(parse("[abc] \nk=v\n").get("abc", "k", "").value, "v");
}

TEST(configuration_file_test, reads_unsigned_numbers_and_names_the_bad_ones) {
  // The line number in each error message below matches these trailing numbers.
  const Configuration_file file = parse(
      "a = 12\n"           // 1
      "b = 007\n"          // 2
      "c = 4294967295\n"   // 3
      "d = abc\n"          // 4
      "e = 12x\n"          // 5
      "f = 1 2\n"          // 6
      "g = 4294967296\n"   // 7
      "h =\n");            // 8
  EXPECT_EQ(file.get("", "a", "").as_unsigned(), 12u);
  EXPECT_EQ(file.get("", "b", "").as_unsigned(), 7u);
  EXPECT_EQ(file.get("", "c", "").as_unsigned(), std::numeric_limits<std::uint32_t>::max());
  // The default is converted the same way, so "0" yields 0 for a missing key.
  EXPECT_EQ(file.get("", "missing", "0").as_unsigned(), 0u);

  struct Case {
    const char* key;
    const char* message;
  };
  // The leading section shows as "[]" in the message. Any text that is not only digits within the
  // range is refused, including the empty value.
  const Case cases[] = {
      {"d", "fejl i [], \"d\" linje 4, værdi \"abc\": ugyldig"},         // no digits
      {"e", "fejl i [], \"e\" linje 5, værdi \"12x\": ugyldig"},         // trailing text
      {"f", "fejl i [], \"f\" linje 6, værdi \"1 2\": ugyldig"},         // two numbers
      {"g", "fejl i [], \"g\" linje 7, værdi \"4294967296\": ugyldig"},  // one above the range
      {"h", "fejl i [], \"h\" linje 8, værdi \"\": ugyldig"},            // empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    try {
      file.get("", c.key, "").as_unsigned();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  try {
    // An invalid default has no file line, so its message names the default value, section and key
    // instead.
    parse("").get("net", "port", "x").as_unsigned();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Fejl i defaultværdien \"x\" for [net], \"port\": ugyldig");
  }
}

}  // namespace
}  // namespace valnor
