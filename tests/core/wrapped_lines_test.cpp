#include "core/wrapped_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace valnor {
namespace {

std::string repeated(const char* text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST(wrapped_lines_test, breaks_long_lines_at_a_blank_or_after_80_units) {
  const std::string letters(100, 'a');
  // A blank at position 50 of 100 units: the first 50 units, then the 49 after the blank.
  const std::string with_blank = std::string(50, 'b') + " " + std::string(49, 'c');
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no blank", letters, {std::string(80, 'a'), std::string(20, 'a')}},
      {"a blank at 50", with_blank, {std::string(50, 'b'), std::string(49, 'c')}},
      {"empty lines stay, line ends of any kind", "a\r\n\rb", {"a", "", "b"}},
      // Units, not bytes: each æ is two bytes and one unit.
      {"Danish letters count once", repeated("æ", 81), {repeated("æ", 80), "æ"}},
      // U+1F600 takes units 80 and 81: the cut goes before it, never between its halves.
      {"a two-unit character at the cut", repeated("a", 79) + "\xF0\x9F\x98\x80" + "b",
       {repeated("a", 79), "\xF0\x9F\x98\x80" "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wrap_lines(c.text), c.lines);
  }
  std::ostringstream out;
  write_lines(out, {"a", "", "b"});
  EXPECT_EQ(out.str(), "a\n\nb\n");
}

}  // namespace
}  // namespace valnor
