#include "core/hex_dump.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(hex_dump_test, lines_of_sixteen_with_filler_and_printable_characters) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      // no bytes, no line
      {"empty", "", ""},
      // a short line is padded to the width of sixteen bytes
      {"short", "A\nB", " 41 0a 42" + std::string(39, ' ') + " 'A.B'"},
      // a full line has no filler
      {"full", "0123456789abcdef", " 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 '0123456789abcdef'"},
      // the seventeenth byte starts a second line; no line end after the last
      {"seventeen", "0123456789abcdef~",
       " 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 '0123456789abcdef'\n 7e" + std::string(45, ' ') + " '~'"},
      // bytes outside 0x20..0x7E, DEL and UTF-8 included, show as "."
      {"unprintable", std::string("\x00\x1f \x7f\xc3\xa6", 6),
       " 00 1f 20 7f c3 a6" + std::string(30, ' ') + " '.. ...'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hex_dump(c.bytes.data(), c.bytes.size()), c.text);
  }
}

}  // namespace
}  // namespace valnor
