#include "talvero_engine/year_end/post_close_entries_file_name.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace valnor {
namespace {

// The book's name is made safe and cut as in a backup's name; the file chooser adds ".csv".
TEST(post_close_entries_file_name_test, is_the_time_and_the_book_name_made_safe) {
  const std::string name = post_close_entries_file_name("Firma A/S: 2024");
  EXPECT_TRUE(std::regex_match(name, std::regex("[0-9]{8}T[0-9]{6} efterposteringer fra Firma AS 2024"))) << name;
}

}  // namespace
}  // namespace valnor
