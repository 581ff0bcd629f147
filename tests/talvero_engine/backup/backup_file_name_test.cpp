#include "talvero_engine/backup/backup_file_name.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace valnor {
namespace {

TEST(backup_file_name_test, is_the_time_and_the_book_name_made_safe_and_cut) {
  struct Case {
    std::string book_name;
    std::string expected;  // after the 15 characters of the time stamp
  };
  const Case cases[] = {
      {"Butik 2024", " - Butik 2024.talbak"},
      // characters a file name cannot hold are dropped
      {"Firma A/S: \"*?\"", " - Firma AS.talbak"},
      // cut to 100 bytes of whole characters: the two-byte "æ" from byte 100 on goes whole
      {std::string(99, 'a') + "æøå", " - " + std::string(99, 'a') + ".talbak"},
      // a name that is not UTF-8 is repaired, never split inside a character
      {"Bad\xff", " - Bad\xef\xbf\xbd.talbak"},
  };
  static const std::regex time_stamp("[0-9]{8}T[0-9]{6}");
  const Backup_settings settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book_name);
    const std::string name = book_backup_file_name(c.book_name, settings).string();
    ASSERT_GE(name.size(), 15u);
    EXPECT_TRUE(std::regex_match(name.substr(0, 15), time_stamp)) << name;
    EXPECT_EQ(name.substr(15), c.expected);
  }
}

TEST(backup_file_name_test, a_system_backup_is_named_by_the_time_alone) {
  const std::string name = system_backup_file_name(Backup_settings()).string();
  EXPECT_TRUE(std::regex_match(name, std::regex("[0-9]{8}T[0-9]{6} - system\\.talsysbak"))) << name;
}

}  // namespace
}  // namespace valnor
