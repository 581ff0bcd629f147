#include "printing/line_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf_convert.h"

namespace valnor {
namespace {

std::vector<std::string> utf8_lines(const Line_list& lines) {
  std::vector<std::string> texts;
  for (const std::u16string& line : lines) texts.push_back(utf16_to_utf8(line));
  return texts;
}

std::vector<std::string> folded(std::string_view text, int width) {
  Line_list lines;
  line_fold(lines, text, width);
  return utf8_lines(lines);
}

// 100 characters of words: "Konsulentbistand " and so on.
const std::string hundred =
    "Konsulentbistand vedrørende omlægning af lagerstyring, herunder kortlægning af processer og oplæring";

TEST(line_list_test, folds_at_the_last_blank_within_the_width) {
  ASSERT_EQ(utf8_to_utf16(hundred).size(), 100u);
  EXPECT_EQ(folded(hundred, 48), (std::vector<std::string>{"Konsulentbistand vedrørende omlægning af",
                                                           "lagerstyring, herunder kortlægning af processer",
                                                           "og oplæring"}));
  // The blank just after the limit counts: the first piece fills the width.
  EXPECT_EQ(folded("abcd efgh", 4), (std::vector<std::string>{"abcd", "efgh"}));
}

TEST(line_list_test, cuts_words_longer_than_the_width) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      // "æ" is one UTF-16 unit like any Danish letter.
      {"æææææ", 2, {"ææ", "ææ", "æ"}},
      // An emoji is two units, and a cut never parts them.
      {"ab\xF0\x9F\x98\x80" "cd", 3, {"ab", "\xF0\x9F\x98\x80" "c", "d"}},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}},
      // One unit of width cannot hold the emoji: it is cut as the width says.
      {"\xF0\x9F\x98\x80", 1, {"\xEF\xBF\xBD", "\xEF\xBF\xBD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(folded(c.text, c.width), c.lines);
  }
}

TEST(line_list_test, keeps_lines_but_drops_empty_ones_inside_a_text) {
  EXPECT_EQ(folded("", 10), std::vector<std::string>{""});
  EXPECT_EQ(folded(" første\r\n\nanden linje\x07\n", 10), (std::vector<std::string>{"første", "anden", "linje"}));
}

TEST(line_list_test, amounts_end_at_their_column) {
  Line_list lines;
  append_right_aligned(lines, u"100,00 kr", 20);
  append_right_aligned(lines, u"S25", 24);
  add_empty_line(lines);
  append_text(lines, u"Lang tekst der når forbi");
  append_right_aligned(lines, u"5,00 kr", 20);
  append_right_aligned(lines, u"MOMS5", 24);
  EXPECT_EQ(utf8_lines(lines), (std::vector<std::string>{"           100,00 kr S25",
                                                         "Lang tekst der når forbi5,00 krMOMS5"}));
}

}  // namespace
}  // namespace valnor
