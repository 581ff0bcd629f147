/*
 * Tests Date_time, a date from 1900 to 2099 with a time of day. Text must round-trip exactly in
 * the form YYYY-MM-DDTHH:MM:SS, with only surrounding whitespace tolerated. Bad texts, clock
 * values and moves outside the year range must throw Simple_date::bad_date with the message
 * "Datoen er ikke valid", while try_parse returns the zero value instead. Other tests cover moving
 * by years, months and days, ordering, and now() taken in the process time zone.
 */
#include "core/date_time.h"

#include <climits>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

#include "core/message_builder.h"
#include "core/timestamps.h"
#include "support/expect_error.h"
#include "support/time_zone.h"

namespace valnor {
namespace {

using testing::message_of;

TEST(date_time_test, reads_back_the_text_it_writes) {
  for (const char* text : {"2019-12-24T08:18:02", "1900-01-01T00:00:00", "2099-12-31T23:59:59"}) {
    SCOPED_TRACE(text);
    const Date_time value(text);
    EXPECT_EQ(value.to_text(), text);
    EXPECT_EQ(Date_time::try_parse(text), value);
    EXPECT_EQ((Message_builder() << value).str(), text);
  }
  const Date_time stamp(2019, 12, 24, 8, 18, 2);
  EXPECT_EQ(stamp.to_text(), "2019-12-24T08:18:02");
  EXPECT_EQ(stamp.date(), Simple_date(2019, 12, 24));
  // Blanks, a TAB and a CR LF around the text are ignored by the constructor, though a blank
  // inside the text is refused.
  EXPECT_EQ(Date_time(" \t2019-12-24T08:18:02\r\n"), stamp);
}

TEST(date_time_test, zero_value_has_no_text) {
  EXPECT_EQ(Date_time().to_text(), "");
  // A default Date_time writes no characters, so the brackets end up next to each other.
  EXPECT_EQ((Message_builder() << "[" << Date_time() << "]").str(), "[]");
}

TEST(date_time_test, refuses_texts_that_are_not_exactly_its_form) {
  const char* const texts[] = {
      "",                            // nothing
      "2019-12-24T25:03:62",         // hour and second out of range
      "2019-12-24T24:00:00",         // the day ends at 23:59:59
      "2019-12-24T23:60:00",         //
      "2019-02-29T12:00:00",         // no such day
      "2019-12-24T08:18:02Z",        // zone mark
      "2019-12-24T08:18:02.5",       // fraction of seconds
      "2019-12-24t08:18:02",         // lower-case t
      "2019-12-24 08:18:02",         // blank instead of T
      "2019-12-24",                  // date only
      "2019-12-24T8:18:02",          // hour of one digit
      "2019-12-24T-1:18:02",         // a sign where a digit belongs
      "1899-12-31T23:59:59",         // before the supported years
      "\xff" "2019-12-24T08:18:02",  // broken UTF-8
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Each text must fail both ways: the constructor throws, and try_parse returns the default
    // value rather than throwing.
    EXPECT_EQ(message_of<Simple_date::bad_date>([&] { Date_time value(text); }), "Datoen er ikke valid");
    EXPECT_EQ(Date_time::try_parse(text), Date_time());
  }
}

TEST(date_time_test, refuses_times_of_day_outside_the_clock_negative_ones_too) {
  struct Case {
    int hour;
    int minute;
    int second;
  };
  const Case cases[] = {
      {24, 0, 0},   // hour too large
      {0, 60, 0},   // minute too large
      {0, 0, 60},   // second too large
      {-1, 0, 0},   // negative hour
      {0, -1, 0},   // negative minute
      {0, 0, -1},   // negative second
      {INT_MIN, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hour << ':' << c.minute << ':' << c.second);
    // Each bad time is tried on an ordinary date and on 1900-04-01, a date in the first supported
    // year.
    EXPECT_EQ(message_of<Simple_date::bad_date>([&] { Date_time value(2019, 12, 24, c.hour, c.minute, c.second); }),
              "Datoen er ikke valid");
    EXPECT_EQ(message_of<Simple_date::bad_date>([&] { Date_time value(1900, 4, 1, c.hour, c.minute, c.second); }),
              "Datoen er ikke valid");
  }
  // The time is valid here, so the refusal comes from the missing 29 February in 2019.
  EXPECT_EQ(message_of<Simple_date::bad_date>([] { Date_time value(2019, 2, 29, 12, 0, 0); }), "Datoen er ikke valid");
}

TEST(date_time_test, moves_its_date_and_keeps_the_time_of_day) {
  using Move = Date_time (*)(const Date_time&, int);
  struct Case {
    const char* what;
    Move move;
    Simple_date start;
    int n;
    // A default Simple_date is not valid, which the loop below uses to pick the branch that
    // expects a throw.
    Simple_date expected;  // the zero date: refused
  };
  // A day that does not exist in the target month is clamped to that month's last day. So 31 March
  // plus one month gives 30 April, and 29 February 2020 plus one year gives 28 February 2021. Plus
  // four years from 1996 gives 29 February 2000, since 2000 is a leap year.
  const Case cases[] = {
      {"29 Feb a year on", add_years, Simple_date(2020, 2, 29), 1, Simple_date(2021, 2, 28)},
      {"29 Feb four years on", add_years, Simple_date(1996, 2, 29), 4, Simple_date(2000, 2, 29)},
      {"29 Feb a year back", subtract_years, Simple_date(2020, 2, 29), 1, Simple_date(2019, 2, 28)},
      {"31 Mar a month on", add_months, Simple_date(2020, 3, 31), 1, Simple_date(2020, 4, 30)},
      {"31 Mar a month back", subtract_months, Simple_date(2020, 3, 31), 1, Simple_date(2020, 2, 29)},
      {"past a leap day", add_days, Simple_date(2020, 2, 29), 1, Simple_date(2020, 3, 1)},
      {"back to a leap day", subtract_days, Simple_date(2020, 3, 1), 1, Simple_date(2020, 2, 29)},
      {"year past 2099", add_years, Simple_date(2099, 4, 1), 1, Simple_date()},
      {"year before 1900", subtract_years, Simple_date(1900, 4, 1), 1, Simple_date()},
      {"month past 2099", add_months, Simple_date(2099, 12, 13), 1, Simple_date()},
      {"month before 1900", subtract_months, Simple_date(1900, 1, 7), 1, Simple_date()},
      {"day past 2099", add_days, Simple_date(2099, 12, 31), 1, Simple_date()},
      {"day before 1900", subtract_days, Simple_date(1900, 1, 1), 1, Simple_date()},
      {"smallest int back", subtract_days, Simple_date(2019, 6, 7), INT_MIN, Simple_date()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every start gets the time 12:13:14, so the check also shows that a move leaves the time of
    // day alone.
    const Date_time start(c.start.year(), c.start.month(), c.start.day(), 12, 13, 14);
    if (c.expected.is_valid()) {
      EXPECT_EQ(c.move(start, c.n),
                Date_time(c.expected.year(), c.expected.month(), c.expected.day(), 12, 13, 14));
    } else {
      // The moved value is thrown away; only the exception and its message are checked.
      EXPECT_EQ(message_of<Simple_date::bad_date>([&] { c.move(start, c.n); }), "Datoen er ikke valid");
    }
  }
}

TEST(date_time_test, orders_by_date_then_time_of_day) {
  EXPECT_TRUE(Date_time(2019, 12, 24, 8, 18, 2) < Date_time(2019, 12, 24, 8, 18, 3));
  EXPECT_TRUE(Date_time(2019, 12, 24, 23, 59, 59) < Date_time(2019, 12, 25, 0, 0, 0));
  EXPECT_FALSE(Date_time(2019, 12, 24, 9, 0, 0) < Date_time(2019, 12, 24, 8, 59, 59));
  EXPECT_NE(Date_time(2019, 12, 24, 8, 18, 2), Date_time(2019, 12, 24, 8, 18, 3));
}

TEST(date_time_test, now_is_the_local_time_of_the_process_time_zone) {
  // The zones lie far east of UTC, far west of it, and in Denmark, so a wrong offset would shift
  // the day or the hour.
  for (const char* zone : {"Pacific/Kiritimati", "America/Adak", "Europe/Copenhagen"}) {
    SCOPED_TRACE(zone);
    testing::Time_zone_scope scope(zone);
    const std::time_t before = std::time(nullptr);
    const std::string now = Date_time::now().to_text();
    const std::time_t after = std::time(nullptr);
    bool read_in_between = false;
    // The clock may tick while now() runs, so any second from before to after is accepted. Each
    // such second is turned into local text with detail::local_timestamp_at and compared with the
    // result.
    for (std::time_t second = before; second <= after; ++second)
      read_in_between = read_in_between || now == detail::local_timestamp_at(second);
    EXPECT_TRUE(read_in_between) << now;
  }
}

}  // namespace
}  // namespace valnor
