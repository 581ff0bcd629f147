#include "talvero_engine/year_end/post_close_entries_file_name.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace valnor {
namespace {

TEST(post_close_entries_file_name_test, is_the_time_and_the_book_name_made_safe_and_cut) {
  struct Case {
    std::string book_name;
    std::string expected;  // after the 15 characters of the time stamp
  };
  const Case cases[] = {
      {"Butik 2024", " efterposteringer fra Butik 2024"},
      // characters a file name cannot hold are dropped
      {"Firma A/S: \"*?\"", " efterposteringer fra Firma AS"},
      // cut to 100 bytes of whole characters
      {std::string(99, 'a') + "æøå", " efterposteringer fra " + std::string(99, 'a')},
  };
  static const std::regex time_stamp("[0-9]{8}T[0-9]{6}");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book_name);
    const std::string name = post_close_entries_file_name(c.book_name);
    ASSERT_GE(name.size(), 15u);
    EXPECT_TRUE(std::regex_match(name.substr(0, 15), time_stamp)) << name;
    EXPECT_EQ(name.substr(15), c.expected);
  }
}

}  // namespace
}  // namespace valnor
