#include "core/utc_timestamp.h"

#include <gtest/gtest.h>
#include <regex>

namespace valnor {
namespace {

using namespace std::chrono;

TEST(utc_timestamp_test, writes_the_fraction_only_when_there_are_microseconds) {
  struct Case {
    system_clock::time_point instant;
    const char* expected;
  };
  const Case cases[] = {
      // A whole second has no fraction.
      {sys_days{2024y / March / 1} + 9h + 15min + 2s, "2024-03-01T09:15:02Z"},
      {sys_days{2024y / March / 1} + 9h + 15min + 2s + 123456us, "2024-03-01T09:15:02.123456Z"},
      // Leading zeros of the fraction stay.
      {sys_days{2024y / February / 29} + 23h + 59min + 59s + 1us, "2024-02-29T23:59:59.000001Z"},
      {sys_days{2024y / February / 29} + 500ms, "2024-02-29T00:00:00.500000Z"},
      // Time below a microsecond is cut off, never rounded up into the next second.
      {sys_days{2099y / December / 31} + 23h + 59min + 59s + 999999999ns, "2099-12-31T23:59:59.999999Z"},
      {sys_days{1970y / January / 1} + 999ns, "1970-01-01T00:00:00Z"},
      // Before 1970 the instant still belongs to the second it lies in.
      {sys_days{1970y / January / 1} - 250ms, "1969-12-31T23:59:59.750000Z"},
      {sys_days{1900y / January / 1}, "1900-01-01T00:00:00Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(utc_timestamp_microseconds(c.instant), c.expected);
  }
}

TEST(utc_timestamp_test, current_time_has_the_same_form) {
  static const std::regex form(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{6})?Z$)");
  const std::string text = utc_timestamp_microseconds();
  EXPECT_TRUE(std::regex_match(text, form)) << text;
  EXPECT_EQ(text.find(".000000"), std::string::npos) << text;
}

}  // namespace
}  // namespace valnor
