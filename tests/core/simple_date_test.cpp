#include "core/simple_date.h"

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

TEST(simple_date_test, reads_every_typed_form) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"2019-06-07", "2019-06-07"},             // ISO, as book files hold it
      {"20190607", "2019-06-07"},               // eight digits, third pair below 19: YYYYMMDD
      {"07062019", "2019-06-07"},               // eight digits, third pair 19 or more: DDMMYYYY
      {"01022005", "2005-02-01"},               // DDMMYYYY with a year of the 2000s
      {"19000101", "1900-01-01"},               // YYYYMMDD at the first supported day
      {"070619", "2019-06-07"},                 // six digits DDMMYY
      {"070699", "1999-06-07"},                 // six digits, year above 90 is 19YY
      {"010290", "2090-02-01"},                 // six digits, year 90 is still 20YY
      {"010205", "2005-02-01"},                 // six digits take years 00 to 12 too
      {"7/6 2019", "2019-06-07"},               // slash first, blank second
      {"07/06 2019", "2019-06-07"},             //
      {"7/6 19", "2019-06-07"},                 // two-digit year 20YY
      {"7/6.19", "2019-06-07"},                 //
      {"7 /     06 2019", "2019-06-07"},        // blanks around the separator
      {"7-6-19", "2019-06-07"},                 //
      {"7.6.19", "2019-06-07"},                 //
      {"07.06.2019", "2019-06-07"},             //
      {"1.2.2005", "2005-02-01"},               //
      {"7 6 19", "2019-06-07"},                 // blanks alone as both separators
      {"7  -  6   2019", "2019-06-07"},         // blanks before and after a hyphen
      {"31.12.90", "2090-12-31"},               // outside six digits every two-digit year is 20YY
      {"07jun19", "2019-06-07"},                // three-letter month, two-digit year
      {"07JuN19", "2019-06-07"},                // any letter case
      {"07jun2019", "2019-06-07"},              //
      {"07  jun  19", "2019-06-07"},            //
      {"7 jun 19", "2019-06-07"},               //
      {"7 jun         2019", "2019-06-07"},     //
      {"07may19", "2019-05-07"},                // English abbreviation
      {"07maj19", "2019-05-07"},                // Danish abbreviation
      {"07oct19", "2019-10-07"},                //
      {"07okt19", "2019-10-07"},                //
      {"7. juni 2019", "2019-06-07"},           // full Danish name, full stop after the day
      {"07 april 2019", "2019-04-07"},          // full name without the full stop
      {"7.marts 2019", "2019-03-07"},           // full stop and no blank
      {"24. DECEMBER 2019", "2019-12-24"},      //
      {"7. sep 2019", "2019-09-07"},            // an abbreviation after a full stop
      {" \t2019-06-07\r\n", "2019-06-07"},      // control characters and blanks are cleaned away
      {"2019-\x01" "06-07", "2019-06-07"},      // even inside the text
      {"1900-01-01", "1900-01-01"},             // first supported day
      {"2099-12-31", "2099-12-31"},             // last supported day
      {"29.2.2020", "2020-02-29"},              // leap day
      {"29.2.2000", "2000-02-29"},              // divisible by 400: a leap year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Simple_date(c.text).to_iso_text(), c.expected);
    EXPECT_EQ(Simple_date::try_parse(c.text).to_iso_text(), c.expected);
  }
}

TEST(simple_date_test, refuses_texts_that_are_no_date) {
  const std::string not_valid = "Datoen er ikke valid";
  const std::string unknown_month = "Månedsnavn ikke genkendt";
  struct Case {
    std::string text;
    const std::string& message;
  };
  const Case cases[] = {
      {"", not_valid},                        // nothing
      {" \t\r\n", not_valid},                 // nothing after cleaning
      {"7/6/19", not_valid},                  // the second separator may not be a slash
      {"07/06/19", not_valid},                //
      {"7/6/2019", not_valid},                //
      {"07/06/2019", not_valid},              //
      {"1.2.05", not_valid},                  // two-digit years 00 to 12 are refused
      {"7/6 05", not_valid},                  //
      {"7.6.12", not_valid},                  // the last refused two-digit year
      {"29. februar 2019", not_valid},        // no leap year
      {"29.2.1900", not_valid},               // divisible by 100 and not by 400
      {"31.4.24", not_valid},                 // April has 30 days
      {"00.06.2019", not_valid},              // day 0
      {"2019-13-01", not_valid},              // month 13
      {"1899-12-31", not_valid},              // before the supported years
      {"2100-01-01", not_valid},              //
      {"12345678", not_valid},                // read as DDMMYYYY: month 34
      {"2019-6-7", not_valid},                // ISO needs two-digit month and day
      {"2019-06-07T08:00:00", not_valid},     // a time stamp is no date
      {"123.6.2019", not_valid},              // a day of three digits
      {"7.6.2019x", not_valid},               // something after the year
      {"-7.6.2019", not_valid},               // a sign
      {"7. æble 2019", not_valid},            // letters beyond ASCII are no month name
      {"\xff\xfe" "2019", not_valid},         // broken UTF-8
      {std::string(100000, '7'), not_valid},  // a very long text
      {"7 june 2019", unknown_month},         // English full names are not known
      {"07xyz19", unknown_month},             //
      {"7. januari 2019", unknown_month},     //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(message_of<Simple_date::bad_date>([&] { Simple_date date(c.text); }), c.message);
    EXPECT_FALSE(Simple_date::try_parse(c.text).is_valid());
    EXPECT_EQ(Simple_date::try_parse(c.text), Simple_date());
  }
}

TEST(simple_date_test, the_text_limit_applies_after_control_characters_are_removed) {
  // Cut before cleaning, the date would lose its end and be refused.
  const std::string text = std::string(300, '\x01') + "2019-06-07";
  EXPECT_EQ(Simple_date(text).to_iso_text(), "2019-06-07");
  // A date that starts beyond the first 256 characters is cut away.
  EXPECT_EQ(message_of<Simple_date::bad_date>([] { Simple_date date(std::string(250, ' ') + "2019-06-07"); }), "Datoen er ikke valid");
}

TEST(simple_date_test, builds_dates_from_numbers_only_when_they_are_valid) {
  struct Case {
    int year;
    int month;
    int day;
    bool valid;
  };
  const Case cases[] = {
      {1900, 1, 1, true},     // first supported day
      {2099, 12, 31, true},   // last supported day
      {1899, 12, 31, false},  // one day before
      {2100, 1, 1, false},    // one day after
      {2020, 2, 29, true},    // leap year
      {2019, 2, 29, false},   //
      {1900, 2, 29, false},   // century, not a leap year
      {2000, 2, 29, true},    // divisible by 400
      {2019, 4, 31, false},   //
      {2019, 0, 1, false},    //
      {2019, 13, 1, false},   //
      {2019, 1, 0, false},    //
      {2019, -1, 1, false},   //
      {0, 0, 0, false},       // the zero date cannot be built from numbers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.year << '-' << c.month << '-' << c.day);
    if (c.valid) {
      const Simple_date date(c.year, c.month, c.day);
      EXPECT_EQ(date.year(), c.year);
      EXPECT_EQ(date.month(), c.month);
      EXPECT_EQ(date.day(), c.day);
    } else {
      EXPECT_EQ(message_of<Simple_date::bad_date>([&] { Simple_date date(c.year, c.month, c.day); }), "Datoen er ikke valid");
    }
  }
}

TEST(simple_date_test, zero_date_is_no_date_and_has_no_text) {
  const Simple_date zero;
  EXPECT_FALSE(zero.is_valid());
  EXPECT_EQ(zero.to_iso_text(), "");
  EXPECT_EQ(zero.to_long_text(), "");
  EXPECT_EQ((Message_builder() << "[" << zero << "]").str(), "[]");
}

TEST(simple_date_test, writes_iso_and_danish_long_texts) {
  struct Case {
    Simple_date date;
    const char* iso;
    const char* long_text;
  };
  const Case cases[] = {
      {Simple_date(2020, 1, 1), "2020-01-01", "1. januar 2020"},
      {Simple_date(2020, 12, 24), "2020-12-24", "24. december 2020"},
      {Simple_date(1900, 5, 9), "1900-05-09", "9. maj 1900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iso);
    EXPECT_EQ(c.date.to_iso_text(), c.iso);
    EXPECT_EQ(date_text(c.date), c.iso);
    EXPECT_EQ(c.date.to_long_text(), c.long_text);
    EXPECT_EQ((Message_builder() << "dato " << c.date).str(), std::string("dato ") + c.iso);
  }
}

TEST(simple_date_test, long_text_of_every_month_reads_back_as_the_same_date) {
  for (int month = 1; month <= 12; ++month) {
    const Simple_date date(2019, month, 30 - month);
    SCOPED_TRACE(date.to_long_text());
    EXPECT_EQ(Simple_date(date.to_long_text()), date);
    EXPECT_EQ(Simple_date(date.to_iso_text()), date);
  }
}

// Book files hold dates in the ISO form, which is read the short way: every day of the range
// reads back, and the days around the ends of months and years do not pass when they do not exist.
TEST(simple_date_test, every_iso_text_it_writes_reads_back) {
  for (Simple_date date(1900, 1, 1); date < Simple_date(2099, 12, 31); date.shift_days(1))
    ASSERT_EQ(Simple_date(date.to_iso_text()), date) << date;
  for (const char* text : {"2019-02-29", "2020-02-30", "2019-04-31", "2019-13-01", "2019-00-10", "2100-01-01",
                           "1899-12-31", "2019-06-00", "2019-0a-07", "2019/06/07"})
    EXPECT_EQ(message_of<Simple_date::bad_date>([&] { Simple_date{std::string_view(text)}; }), "Datoen er ikke valid")
        << text;
}

TEST(simple_date_test, orders_by_year_then_month_then_day) {
  const Simple_date earlier(2024, 4, 4);
  const Simple_date later(2024, 4, 16);
  EXPECT_TRUE(earlier < later);
  EXPECT_FALSE(later < earlier);
  EXPECT_FALSE(later < later);
  EXPECT_TRUE(later <= later);
  EXPECT_TRUE(Simple_date(2023, 12, 31) < Simple_date(2024, 1, 1));
  EXPECT_TRUE(Simple_date(2024, 1, 31) < Simple_date(2024, 2, 1));
}

TEST(simple_date_test, moves_by_years_months_and_days) {
  using Move = Simple_date (*)(Simple_date, int);
  struct Case {
    const char* what;
    Move move;
    Simple_date start;
    int n;
    Simple_date expected;
  };
  const Case cases[] = {
      {"year later", add_years, Simple_date(2020, 6, 5), 1, Simple_date(2021, 6, 5)},
      {"29 Feb to a year without it", add_years, Simple_date(2020, 2, 29), 1, Simple_date(2021, 2, 28)},
      {"29 Feb to the next leap year", add_years, Simple_date(2020, 2, 29), 4, Simple_date(2024, 2, 29)},
      {"29 Feb back a year", subtract_years, Simple_date(2020, 2, 29), 1, Simple_date(2019, 2, 28)},
      {"29 Feb over a century leap year", subtract_years, Simple_date(2004, 2, 29), 4, Simple_date(2000, 2, 29)},
      {"negative years move back", add_years, Simple_date(2020, 6, 5), -120, Simple_date(1900, 6, 5)},
      {"month later", add_months, Simple_date(2020, 6, 5), 1, Simple_date(2020, 7, 5)},
      {"31 Jan to February", add_months, Simple_date(2019, 1, 31), 1, Simple_date(2019, 2, 28)},
      {"31 Mar to April", add_months, Simple_date(2020, 3, 31), 1, Simple_date(2020, 4, 30)},
      {"31 Mar back to February", subtract_months, Simple_date(2019, 3, 31), 1, Simple_date(2019, 2, 28)},
      {"31 Mar back to a leap February", subtract_months, Simple_date(2020, 3, 31), 1, Simple_date(2020, 2, 29)},
      {"December to January", add_months, Simple_date(2019, 12, 15), 1, Simple_date(2020, 1, 15)},
      {"January back to December", subtract_months, Simple_date(2020, 1, 15), 1, Simple_date(2019, 12, 15)},
      {"many months", add_months, Simple_date(1900, 1, 31), 2399, Simple_date(2099, 12, 31)},
      {"day later", add_days, Simple_date(2020, 6, 5), 1, Simple_date(2020, 6, 6)},
      {"into a leap day", add_days, Simple_date(2020, 2, 28), 1, Simple_date(2020, 2, 29)},
      {"past a leap day", add_days, Simple_date(2020, 2, 29), 1, Simple_date(2020, 3, 1)},
      {"past 28 Feb in 1900", add_days, Simple_date(1900, 2, 28), 1, Simple_date(1900, 3, 1)},
      {"into the new year", add_days, Simple_date(2019, 12, 31), 1, Simple_date(2020, 1, 1)},
      {"back to the leap day", subtract_days, Simple_date(2020, 3, 1), 1, Simple_date(2020, 2, 29)},
      {"back to 28 Feb", subtract_days, Simple_date(2019, 3, 1), 1, Simple_date(2019, 2, 28)},
      {"payment term of 30 days", add_days, Simple_date(2019, 12, 15), 30, Simple_date(2020, 1, 14)},
      {"whole supported range", add_days, Simple_date(1900, 1, 1), 73048, Simple_date(2099, 12, 31)},
      {"negative days move back", add_days, Simple_date(2020, 1, 1), -1, Simple_date(2019, 12, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.move(c.start, c.n), c.expected);
  }
}

TEST(simple_date_test, refuses_moves_out_of_range_and_leaves_the_date_unchanged) {
  using Shift = void (Simple_date::*)(int);
  using Move = Simple_date (*)(Simple_date, int);
  struct Case {
    const char* what;
    Shift shift;
    Move move;
    Simple_date start;
    int n;
  };
  const Case cases[] = {
      {"year past 2099", &Simple_date::shift_years, add_years, Simple_date(2099, 4, 1), 1},
      {"year before 1900", &Simple_date::shift_years, add_years, Simple_date(1900, 4, 1), -1},
      {"month past 2099", &Simple_date::shift_months, add_months, Simple_date(2099, 12, 13), 1},
      {"month before 1900", &Simple_date::shift_months, add_months, Simple_date(1900, 1, 7), -1},
      {"day past 2099", &Simple_date::shift_days, add_days, Simple_date(2099, 12, 31), 1},
      {"day before 1900", &Simple_date::shift_days, add_days, Simple_date(1900, 1, 1), -1},
      // Counts at the ends of int: refused at once, without overflow and without walking.
      {"largest day count", &Simple_date::shift_days, add_days, Simple_date(2019, 6, 7), INT_MAX},
      {"smallest day count", &Simple_date::shift_days, add_days, Simple_date(2019, 6, 7), INT_MIN},
      {"largest month count", &Simple_date::shift_months, add_months, Simple_date(2019, 6, 7), INT_MAX},
      {"smallest month count", &Simple_date::shift_months, add_months, Simple_date(2019, 6, 7), INT_MIN},
      {"largest year count", &Simple_date::shift_years, add_years, Simple_date(2019, 6, 7), INT_MAX},
      {"smallest year count", &Simple_date::shift_years, add_years, Simple_date(2019, 6, 7), INT_MIN},
      {"the zero date", &Simple_date::shift_days, add_days, Simple_date(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Simple_date date = c.start;
    EXPECT_EQ(message_of<Simple_date::bad_date>([&] { (date.*c.shift)(c.n); }), "Datoen er ikke valid");
    EXPECT_EQ(date, c.start);
    EXPECT_EQ(message_of<Simple_date::bad_date>([&] { c.move(c.start, c.n); }), "Datoen er ikke valid");
  }
}

TEST(simple_date_test, subtracting_the_smallest_int_is_refused_without_overflow) {
  // Negating INT_MIN as an int would overflow; the move must still end in the range error.
  const Simple_date date(2019, 6, 7);
  EXPECT_EQ(message_of<Simple_date::bad_date>([&] { subtract_days(date, INT_MIN); }), "Datoen er ikke valid");
  EXPECT_EQ(message_of<Simple_date::bad_date>([&] { subtract_months(date, INT_MIN); }), "Datoen er ikke valid");
  EXPECT_EQ(message_of<Simple_date::bad_date>([&] { subtract_years(date, INT_MIN); }), "Datoen er ikke valid");
}

TEST(simple_date_test, today_is_the_local_date_of_the_process_time_zone) {
  // Kiritimati and Adak lie 23 to 24 hours apart, so for most of any day their dates differ.
  for (const char* zone : {"Pacific/Kiritimati", "America/Adak", "Europe/Copenhagen"}) {
    SCOPED_TRACE(zone);
    testing::Time_zone_scope scope(zone);
    const std::time_t before = std::time(nullptr);
    const std::string today = Simple_date::today().to_iso_text();
    const std::time_t after = std::time(nullptr);
    bool read_in_between = false;
    for (std::time_t second = before; second <= after; ++second)
      read_in_between = read_in_between || today == detail::local_timestamp_at(second).substr(0, 10);
    EXPECT_TRUE(read_in_between) << today;
  }
}

}  // namespace
}  // namespace valnor
