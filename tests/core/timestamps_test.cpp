/*
 * Checks the timestamp formatters by calling their detail::*_at forms with fixed instants under
 * zones set by Time_zone_scope, which changes the process time zone and restores the previous one
 * when it ends. The clock-reading functions are checked against those same formatters over the
 * seconds around each call. An instant beyond the calendar's range must raise the errors shown.
 * Zones far east and west of UTC, with summer time and half-hour offsets, exercise date changes
 * and the sign and minutes of the offset.
 */
#include "core/timestamps.h"

#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "core/simple_date.h"
#include "support/time_zone.h"

namespace valnor {
namespace {

constexpr std::time_t new_year_2020 = 1577836800;  // 2020-01-01T00:00:00Z
constexpr std::time_t midsummer_2020 = 1593561600;  // 2020-07-01T00:00:00Z
constexpr std::time_t morning_2019 = 1559895482;    // 2019-06-07T08:18:02Z

// The PDF form appends the zone's offset as sign, hours, apostrophe and minutes, so Kolkata's half
// hour shows as +05'30 and Adak in summer as -09'00.
TEST(timestamps_test, local_texts_follow_the_process_time_zone) {
  struct Case {
    const char* zone;
    std::time_t instant;
    const char* local;
    const char* compact;
    const char* pdf;
  };
  const Case cases[] = {
      {"UTC", morning_2019, "2019-06-07T08:18:02", "20190607T081802", "D:20190607081802+00'00"},
      {"Europe/Copenhagen", new_year_2020, "2020-01-01T01:00:00", "20200101T010000", "D:20200101010000+01'00"},
      {"Europe/Copenhagen", morning_2019, "2019-06-07T10:18:02", "20190607T101802", "D:20190607101802+02'00"},
      // Far east: the local date is a day ahead of UTC's for most of the day.
      {"Pacific/Kiritimati", new_year_2020, "2020-01-01T14:00:00", "20200101T140000", "D:20200101140000+14'00"},
      {"Pacific/Kiritimati", morning_2019, "2019-06-07T22:18:02", "20190607T221802", "D:20190607221802+14'00"},
      // Far west: the local date is a day behind, with and without summer time.
      {"America/Adak", new_year_2020, "2019-12-31T14:00:00", "20191231T140000", "D:20191231140000-10'00"},
      {"America/Adak", midsummer_2020, "2020-06-30T15:00:00", "20200630T150000", "D:20200630150000-09'00"},
      {"America/Adak", morning_2019, "2019-06-06T23:18:02", "20190606T231802", "D:20190606231802-09'00"},
      // Offsets of hours and half an hour, on both sides of UTC.
      {"America/St_Johns", new_year_2020, "2019-12-31T20:30:00", "20191231T203000", "D:20191231203000-03'30"},
      {"Asia/Kolkata", morning_2019, "2019-06-07T13:48:02", "20190607T134802", "D:20190607134802+05'30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zone << " " << c.local);
    // The scope lives for one row, so each row runs in the zone named in it.
    testing::Time_zone_scope scope(c.zone);
    EXPECT_EQ(detail::local_timestamp_at(c.instant), c.local);
    EXPECT_EQ(detail::local_timestamp_compact_at(c.instant), c.compact);
    EXPECT_EQ(detail::pdf_date_at(c.instant), c.pdf);
  }
}

TEST(timestamps_test, utc_text_ignores_the_time_zone) {
  struct Case {
    std::time_t instant;
    const char* expected;
  };
  const Case cases[] = {
      {morning_2019, "2019-06-07T08:18:02Z"},
      {new_year_2020, "2020-01-01T00:00:00Z"},
      {-1, "1969-12-31T23:59:59Z"},           // before the epoch the day still starts at midnight
      {4102444799, "2099-12-31T23:59:59Z"},   //
  };
  // Running under zones far ahead of and behind UTC shows the zone is ignored, since any local
  // conversion would shift these texts by many hours.
  for (const char* zone : {"Pacific/Kiritimati", "America/Adak"}) {
    testing::Time_zone_scope scope(zone);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << zone << " " << c.expected);
      EXPECT_EQ(detail::utc_timestamp_at(c.instant), c.expected);
    }
  }
}

TEST(timestamps_test, clock_texts_show_the_present_in_the_process_time_zone) {
  using Clock_text = std::function<std::string()>;
  using Text_at = std::function<std::string(std::time_t)>;
  struct Case {
    const char* what;
    Clock_text now;
    Text_at at;
  };
  // now_as_text is expected to give the same local text as local_timestamp.
  const Case cases[] = {
      {"now_as_text", now_as_text, detail::local_timestamp_at},
      {"local_timestamp", local_timestamp, detail::local_timestamp_at},
      {"local_timestamp_compact", local_timestamp_compact, detail::local_timestamp_compact_at},
      {"pdf_date_now", pdf_date_now, detail::pdf_date_at},
      {"utc_timestamp", utc_timestamp, detail::utc_timestamp_at},
  };
  for (const char* zone : {"Pacific/Kiritimati", "America/Adak"}) {
    testing::Time_zone_scope scope(zone);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << zone << " " << c.what);
      // time() is read before and after the call, and the text must match the formatted form of
      // some second in between. This allows for the clock passing a second boundary during the
      // call.
      const std::time_t before = std::time(nullptr);
      const std::string text = c.now();
      const std::time_t after = std::time(nullptr);
      bool read_in_between = false;
      for (std::time_t second = before; second <= after; ++second)
        read_in_between = read_in_between || text == c.at(second);
      EXPECT_TRUE(read_in_between) << text;
    }
  }
}

TEST(timestamps_test, instants_the_calendar_cannot_hold_are_reported) {
  // The largest time_t lies far past any year struct tm can hold, so every conversion fails.
  constexpr std::time_t far_future = std::numeric_limits<std::time_t>::max();
  // Returns the caught exception's text, or "no error" when nothing is thrown, so a missing throw
  // shows up as a plain mismatch.
  const auto message_of = [](const std::function<void()>& action) -> std::string {
    try {
      action();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "no error";
  };
  EXPECT_EQ(message_of([] { detail::utc_timestamp_at(far_future); }), "could not convert calendar time to UTC time");
  EXPECT_EQ(message_of([] { detail::local_timestamp_at(far_future); }),
            "could not convert calendar time to local time");
  EXPECT_EQ(message_of([] { detail::local_timestamp_compact_at(far_future); }),
            "could not convert calendar time to local time");
  // Unlike the other forms, the PDF form throws Simple_date::bad_date with a Danish text.
  EXPECT_THROW(detail::pdf_date_at(far_future), Simple_date::bad_date);
  EXPECT_EQ(message_of([] { detail::pdf_date_at(far_future); }), "Konvertering af time_t til struct tm fejlede");
}

TEST(timestamps_test, previous_time_zone_is_back_after_a_test_changes_it) {
  // The zone before the scope is captured through its formatted text, so the final check shows
  // that Time_zone_scope restored it.
  const std::string before = detail::local_timestamp_at(morning_2019);
  {
    testing::Time_zone_scope scope("Pacific/Kiritimati");
    EXPECT_EQ(detail::local_timestamp_at(morning_2019), "2019-06-07T22:18:02");
  }
  EXPECT_EQ(detail::local_timestamp_at(morning_2019), before);
}

}  // namespace
}  // namespace valnor
