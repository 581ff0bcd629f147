/*
 * Checks the date and date-time types by comparing results with expected values under a text id,
 * or by expecting bad_date. It covers parsing of many written forms, ordering, refusal of
 * impossible or out-of-range dates, shifting by years, months and days, and long Danish text. The
 * accepted range is 1900-01-01 to 2099-12-31: both ends parse, and one day beyond either throws.
 * The shifting helpers change a copy, so every expected value is built fresh and no check depends
 * on another.
 */
#include "self_check/suites.h"

#include <string>

#include "core/date_time.h"
#include "core/simple_date.h"
#include "self_check/self_check.h"

namespace valnor {

namespace {

using bad_date = Simple_date::bad_date;

// Parsing happens while the arguments are built, so a refused text throws out of check_iso before
// check_equal runs, rather than being reported as a mismatch.
void check_iso(std::string_view text, std::string_view expected, std::string_view id) {
  check_equal(Simple_date(text).to_iso_text(), std::string(expected), id);
}

// Moves a copy of the date in place, the way the date arithmetic of the whole program does.
Simple_date shifted_years(Simple_date date, int n) {
  // The date is taken by value, so only the copy moves; a shift that leaves the accepted range
  // throws bad_date, as the out-of-range checks below expect.
  date.shift_years(n);
  return date;
}
Simple_date shifted_months(Simple_date date, int n) {
  date.shift_months(n);
  return date;
}
Simple_date shifted_days(Simple_date date, int n) {
  date.shift_days(n);
  return date;
}

void check_parsing() {
  // Eight digits with the year first are read as year, month, day, yet "07062019" further down is
  // read as day, month, year, so both orders must keep working.
  check_equal(Simple_date("20190607"), Simple_date(2019, 6, 7), "date ctor 01");
  check_iso("7/6 2019", "2019-06-07", "date ctor 02");
  check_iso("07/06 2019", "2019-06-07", "date ctor 03");
  // A two-digit year 19 gives 2019, while "070699" below gives 1999, so two-digit years map into
  // both centuries.
  check_iso("7/6 19", "2019-06-07", "date ctor 04");
  check_iso("7/6.19", "2019-06-07", "date ctor 05");
  // Spaces around the separator are ignored, as is a leading zero on the day or month.
  check_iso("7 /     06 2019", "2019-06-07", "date ctor 06");
  check_iso("7-6-19", "2019-06-07", "date ctor 07");
  check_iso("07.06.2019", "2019-06-07", "date ctor 08");
  check_iso("07062019", "2019-06-07", "date ctor 09");
  check_iso("070619", "2019-06-07", "date ctor 10");
  check_iso("7.6.19", "2019-06-07", "date ctor 11");
  check_iso("070699", "1999-06-07", "date ctor 12");
  // 2019 is not a leap year, so the day before 1 March is 28 February; the next check rolls 31
  // December over into a new year.
  check_equal(shifted_days(Simple_date("1/3 2019"), -1).to_iso_text(), "2019-02-28", "date ctor 13");
  check_equal(shifted_days(Simple_date("31/12 2019"), 1).to_iso_text(), "2020-01-01", "date ctor 14");
  // Each month has a three-letter abbreviation, and both the English and the Danish forms are
  // accepted where they differ: may and maj, oct and okt.
  check_iso("07jan19", "2019-01-07", "date ctor 15");
  check_iso("07feb19", "2019-02-07", "date ctor 16");
  check_iso("07mar19", "2019-03-07", "date ctor 17");
  check_iso("07apr19", "2019-04-07", "date ctor 18");
  check_iso("07may19", "2019-05-07", "date ctor 19");
  check_iso("07maj19", "2019-05-07", "date ctor 20");
  check_iso("07jun19", "2019-06-07", "date ctor 21");
  check_iso("07jul19", "2019-07-07", "date ctor 22");
  check_iso("07aug19", "2019-08-07", "date ctor 23");
  check_iso("07sep19", "2019-09-07", "date ctor 24");
  check_iso("07oct19", "2019-10-07", "date ctor 25");
  check_iso("07okt19", "2019-10-07", "date ctor 26");
  check_iso("07nov19", "2019-11-07", "date ctor 27");
  check_iso("07dec19", "2019-12-07", "date ctor 28");
  // Month names match whatever their letter case, here "JuN" and below "DECEMBER".
  check_iso("07JuN19", "2019-06-07", "date ctor 29");
  check_iso("07jun2019", "2019-06-07", "date ctor 30");
  check_iso("07  jun  19", "2019-06-07", "date ctor 31");
  check_iso("7 jun 19", "2019-06-07", "date ctor 32");
  check_iso("7 jun         2019", "2019-06-07", "date ctor 33");
  // Full Danish month names are accepted with or without a period after the day.
  check_iso("7. januar 2019", "2019-01-07", "date ctor 34");
  check_iso("7 februar 2019", "2019-02-07", "date ctor 35");
  check_iso("07. marts 2019", "2019-03-07", "date ctor 36");
  check_iso("07 april 2019", "2019-04-07", "date ctor 37");
  check_iso("7. maj 2019", "2019-05-07", "date ctor 38");
  check_iso("7. juni 2019", "2019-06-07", "date ctor 39");
  check_iso("7. juli 2019", "2019-07-07", "date ctor 40");
  check_iso("7. august 2019", "2019-08-07", "date ctor 41");
  check_iso("7. september 2019", "2019-09-07", "date ctor 42");
  check_iso("7. oktober 2019", "2019-10-07", "date ctor 43");
  check_iso("7. november 2019", "2019-11-07", "date ctor 44");
  check_iso("7. december 2019", "2019-12-07", "date ctor 45");
  check_iso("24. DECEMBER 2019", "2019-12-24", "date ctor 46");
  // The first and the last accepted day both parse and print unchanged.
  check_equal(Simple_date(1900, 1, 1).to_iso_text(), "1900-01-01", "date ctor 47");
  check_equal(Simple_date(2099, 12, 31).to_iso_text(), "2099-12-31", "date ctor 48");
  // date() drops the time of day, even at 23:59:59.
  check_equal(Date_time(2019, 12, 24, 23, 59, 59).date().to_iso_text(), "2019-12-24", "date ctor 49");
}

void check_order() {
  // The order is strict: a date is never less than an equal date.
  check_equal(Simple_date(2024, 4, 4) < Simple_date(2024, 4, 16), true, "date comp 01");
  check_equal(Simple_date(2024, 4, 16) < Simple_date(2024, 4, 4), false, "date comp 02");
  check_equal(Simple_date(2024, 4, 16) < Simple_date(2024, 4, 16), false, "date comp 03");
}

void check_refused_dates() {
  // 29 February 2019 does not exist. The constructor throws for it, while try_parse returns a date
  // whose year is 0 instead.
  check_throws<bad_date>("illegal date 01", [] { Simple_date("29. februar 2019"); });
  check_equal(Simple_date::try_parse("29. februar 2019").year() != 0, false, "illegal date 02");
  check_throws<bad_date>("date outside supported range 01", [] { Simple_date(1899, 12, 31); });
  check_throws<bad_date>("date outside supported range 02", [] { Simple_date(2100, 1, 1); });
  // Day, month and year joined by two slashes are refused, although "7/6 2019" with a space before
  // the year is accepted.
  check_throws<bad_date>("bad date format 01", [] { Simple_date("7/6/19"); });
  check_throws<bad_date>("bad date format 02", [] { Simple_date("07/06/19"); });
  check_throws<bad_date>("bad date format 03", [] { Simple_date("7/6/2019"); });
  check_throws<bad_date>("bad date format 04", [] { Simple_date("07/06/2019"); });
}

void check_date_times() {
  check_equal(Date_time(2019, 12, 24, 8, 18, 2).to_text(), "2019-12-24T08:18:02", "datetime ctor 01");
  check_equal(Date_time("2019-12-24T08:18:02").to_text(), "2019-12-24T08:18:02", "datetime ctor 02");
  // Hour 24 is refused; the hour runs only to 23.
  check_throws<bad_date>("datetime ctor 03", [] { Date_time(2019, 12, 24, 24, 0, 0); });
  // try_parse refuses an hour of 25 and a second of 62 by returning year 0, not by throwing.
  check_equal(Date_time::try_parse("2019-12-24T25:03:62").date().year() != 0, false, "datetime ctor 04");
}

void check_date_arithmetic() {
  check_equal(add_years(Simple_date(2020, 6, 5), 1), Simple_date(2021, 6, 5), "same date year later, simple");
  // 29 February plus one year lands in a non-leap year and is clamped to 28 February.
  check_equal(add_years(Simple_date(2020, 2, 29), 1), Simple_date(2021, 2, 28),
              "same date year later, 29FEB to non-leap");
  // From one leap year to another, 29 February is kept.
  check_equal(add_years(Simple_date(1996, 2, 29), 4), Simple_date(2000, 2, 29),
              "same date 4 years later, 29FEB to another leap year");
  // 1 April 2099 plus one year would be 2100, outside the range.
  check_throws<bad_date>("same date year later, out of range", [] { shifted_years(Simple_date(2099, 4, 1), 1); });
  check_equal(subtract_years(Simple_date(2020, 6, 5), 1), Simple_date(2019, 6, 5), "same date year earlier, simple");
  check_equal(subtract_years(Simple_date(2020, 2, 29), 1), Simple_date(2019, 2, 28),
              "same date year earlier, 29FEB to non-leap");
  check_equal(subtract_years(Simple_date(2004, 2, 29), 4), Simple_date(2000, 2, 29),
              "same date 4 years later, 29FEB to another leap year");
  check_throws<bad_date>("same date year earlier, out of range", [] { shifted_years(Simple_date(1900, 4, 1), -1); });
  check_equal(add_months(Simple_date(2020, 6, 5), 1), Simple_date(2020, 7, 5), "same date month later, simple");
  // 31 March plus one month is clamped to 30 April, the last day of the shorter month.
  check_equal(add_months(Simple_date(2020, 3, 31), 1), Simple_date(2020, 4, 30),
              "same date month later, fewer days in next month");
  // December 2099 plus one month would be January 2100, so it throws.
  check_throws<bad_date>("same date month later, out of range", [] { shifted_months(Simple_date(2099, 12, 13), 1); });
  check_equal(subtract_months(Simple_date(2020, 6, 5), 1), Simple_date(2020, 5, 5), "same date month earlier, simple");
  // 31 March 2020 minus one month gives 29 February, because 2020 is a leap year.
  check_equal(subtract_months(Simple_date(2020, 3, 31), 1), Simple_date(2020, 2, 29),
              "same date month earlier, fewer dates previous month");
  check_throws<bad_date>("same date month earlier, out of range", [] { shifted_months(Simple_date(1900, 1, 7), -1); });
  check_equal(add_days(Simple_date(2020, 6, 5), 1), Simple_date(2020, 6, 6), "date one day later, simple");
  check_equal(add_days(Simple_date(2020, 2, 29), 1), Simple_date(2020, 3, 1), "date one day earlier, change month");
  // The last accepted day plus one day throws.
  check_throws<bad_date>("date one day later, out of range", [] { add_days(Simple_date(2099, 12, 31), 1); });
  check_equal(subtract_days(Simple_date(2020, 6, 5), 1), Simple_date(2020, 6, 4), "date one day earlier, simple");
  check_equal(subtract_days(Simple_date(2020, 3, 1), 1), Simple_date(2020, 2, 29),
              "date one day earlier, change month");
  // The first accepted day minus one day throws.
  check_throws<bad_date>("date one day earlier, out of range", [] { shifted_days(Simple_date(1900, 1, 1), -1); });
}

void check_date_times_again() {
  check_equal(Date_time("2019-12-24T08:18:02").to_text(), "2019-12-24T08:18:02", "datetime ctor 01");
  // The date 1 April 1900 is valid, so each refusal comes from the time alone: hour 24, minute 60
  // and second 60 are each out of range.
  check_throws<bad_date>("illegal date time 01", [] { Date_time(1900, 4, 1, 24, 0, 0); });
  check_throws<bad_date>("illegal date time 02", [] { Date_time(1900, 4, 1, 12, 60, 0); });
  check_throws<bad_date>("illegal date time 03", [] { Date_time(1900, 4, 1, 12, 0, 60); });
}

// Every date-time of the arithmetic keeps the time of day 12:13:14.
Date_time at_noonish(int year, int month, int day) { return Date_time(year, month, day, 12, 13, 14); }

// The expected values carry the same time, 12:13:14, so every check also requires the time of day
// to survive the shift unchanged.
void check_date_time_arithmetic() {
  check_equal(add_years(at_noonish(2020, 2, 29), 1), at_noonish(2021, 2, 28),
              "same date time year later, 29FEB to non-leap");
  check_equal(add_years(at_noonish(1996, 2, 29), 4), at_noonish(2000, 2, 29),
              "same date time 4 years later, 29FEB to another leap year");
  // The range check is made on the date part of the date-time.
  check_throws<bad_date>("same date time year later, out of range",
                         [] { shifted_years(at_noonish(2099, 4, 1).date(), 1); });
  check_equal(subtract_years(at_noonish(2020, 6, 5), 1), at_noonish(2019, 6, 5), "same date time year earlier, simple");
  check_equal(subtract_years(at_noonish(2020, 2, 29), 1), at_noonish(2019, 2, 28),
              "same date time year earlier, 29FEB to non-leap");
  check_equal(subtract_years(at_noonish(2004, 2, 29), 4), at_noonish(2000, 2, 29),
              "same date time 4 years later, 29FEB to another leap year");
  check_throws<bad_date>("same date time year earlier, out of range",
                         [] { shifted_years(at_noonish(1900, 4, 1).date(), -1); });
  check_equal(add_months(at_noonish(2020, 6, 5), 1), at_noonish(2020, 7, 5), "same date_time month later, simple");
  check_equal(add_months(at_noonish(2020, 3, 31), 1), at_noonish(2020, 4, 30),
              "same date_time month later, fewer days in next month");
  check_throws<bad_date>("same date_time month later, out of range",
                         [] { shifted_months(at_noonish(2099, 12, 13).date(), 1); });
  check_equal(subtract_months(at_noonish(2020, 6, 5), 1), at_noonish(2020, 5, 5),
              "same date_time month earlier, simple");
  // The leap-year clamp works as it does for plain dates: 31 March 2020 minus one month gives 29
  // February 2020 at the same time.
  check_equal(subtract_months(at_noonish(2020, 3, 31), 1), at_noonish(2020, 2, 29),
              "same date_time month earlier, fewer dates previous month");
  check_throws<bad_date>("same date_time month earlier, out of range",
                         [] { shifted_months(at_noonish(1900, 1, 7).date(), -1); });
  check_equal(add_days(at_noonish(2020, 6, 5), 1), at_noonish(2020, 6, 6), "date_time one day later, simple");
  check_equal(add_days(at_noonish(2020, 2, 29), 1), at_noonish(2020, 3, 1), "date_time one day earlier, change month");
  check_throws<bad_date>("date_time one day later, out of range", [] { add_days(at_noonish(2099, 12, 31), 1); });
  check_equal(subtract_days(at_noonish(2020, 6, 5), 1), at_noonish(2020, 6, 4), "date_time one day earlier, simple");
  check_equal(subtract_days(at_noonish(2020, 3, 1), 1), at_noonish(2020, 2, 29),
              "date_time one day earlier, change month");
  check_throws<bad_date>("date_time one day earlier, out of range",
                         [] { shifted_days(at_noonish(1900, 1, 1).date(), -1); });
}

void check_long_text() {
  // The long form writes the day without a leading zero and a period after it, and the Danish
  // month name in lower case.
  check_equal(Simple_date(2020, 1, 1).to_long_text(), "1. januar 2020", "date textformat 01");
  check_equal(Simple_date(2020, 12, 24).to_long_text(), "24. december 2020", "date textformat 02");
}

}  // namespace

// The groups run one after another, and each builds its own values.
void post_test_dates() {
  check_parsing();
  check_order();
  check_refused_dates();
  check_date_times();
  check_date_arithmetic();
  check_date_times_again();
  check_date_time_arithmetic();
  check_long_text();
}

}  // namespace valnor
