#pragma once
// A date with a time of day in whole seconds: the stamps kept in a book's master data.

#include <compare>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/simple_date.h"

namespace valnor {

// Either the zero value (all fields 0: no time) or a valid date with hour 0 to 23 and
// minute and second 0 to 59.
class Date_time {
public:
  Date_time() = default;
  // Throws Simple_date::bad_date for an invalid date or time of day.
  Date_time(int year, int month, int day, int hour, int minute, int second);
  // Reads exactly YYYY-MM-DDTHH:MM:SS; throws Simple_date::bad_date.
  explicit Date_time(std::string_view text);

  static Date_time try_parse(std::string_view text);
  // The local date and time of the process's time zone.
  static Date_time now();

  const Simple_date& date() const { return date_; }
  int hour() const { return hour_; }
  int minute() const { return minute_; }
  int second() const { return second_; }

  // YYYY-MM-DDTHH:MM:SS; empty for the zero value.
  std::string to_text() const;

  friend bool operator==(const Date_time&, const Date_time&) = default;
  friend std::strong_ordering operator<=>(const Date_time&, const Date_time&) = default;

private:
  Simple_date date_;
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
};

// Move the date part; the time of day stays. Out of range throws Simple_date::bad_date.
Date_time add_years(const Date_time& date_time, int n);
Date_time subtract_years(const Date_time& date_time, int n);
Date_time add_months(const Date_time& date_time, int n);
Date_time subtract_months(const Date_time& date_time, int n);
Date_time add_days(const Date_time& date_time, int n);
Date_time subtract_days(const Date_time& date_time, int n);

std::ostream& operator<<(std::ostream& stream, const Date_time& date_time);

}  // namespace valnor
