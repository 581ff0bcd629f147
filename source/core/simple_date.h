#pragma once
// The calendar date of the bookkeeping: 1900 to 2099, read from the ways a Danish user types
// a date and written into every file as YYYY-MM-DD.

#include <compare>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace valnor {

// 28 to 31 days by the Gregorian leap rule; 0 for a month outside 1 to 12.
int days_in_month(int year, int month);

// A date that is either the zero date (no date) or valid: year 1900 to 2099, month 1 to 12,
// day 1 to the month's length. Nothing can make it hold anything else.
class Simple_date {
public:
  class bad_date : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
  };

  Simple_date() = default;
  Simple_date(int year, int month, int day);
  // Reads any of the typed forms ("7/6 2019", "070619", "7. juni 2019", "2019-06-07" …).
  explicit Simple_date(std::string_view text);

  // The same reading, giving the zero date instead of an error; for optional dates.
  static Simple_date try_parse(std::string_view text);
  static Simple_date parse_or_zero(std::string_view text) { return try_parse(text); }

  // Today in the process's local time zone.
  static Simple_date today();

  bool is_valid() const { return year_ != 0; }
  int year() const { return year_; }
  int month() const { return month_; }
  int day() const { return day_; }

  // YYYY-MM-DD; empty for the zero date.
  std::string to_iso_text() const;
  std::string to_text() const { return to_iso_text(); }
  // "7. juni 2019"; empty for the zero date.
  std::string to_long_text() const;

  // Move in place. Years and months keep the day unless the target month is shorter, which
  // then gives its last day. A result outside 1900 to 2099 throws and leaves the date as it was.
  void shift_years(int n);
  void shift_months(int n);
  void shift_days(int n);

  friend bool operator==(const Simple_date&, const Simple_date&) = default;
  friend std::strong_ordering operator<=>(const Simple_date&, const Simple_date&) = default;

private:
  int year_ = 0;
  int month_ = 0;
  int day_ = 0;
};

Simple_date add_years(Simple_date date, int n);
Simple_date subtract_years(Simple_date date, int n);
Simple_date add_months(Simple_date date, int n);
Simple_date subtract_months(Simple_date date, int n);
Simple_date add_days(Simple_date date, int n);
Simple_date subtract_days(Simple_date date, int n);

// The ISO text of a date, as stored in book files.
inline std::string date_text(const Simple_date& date) { return date.to_iso_text(); }

// Writes the ISO text, so dates can go straight into messages and log lines.
std::ostream& operator<<(std::ostream& stream, const Simple_date& date);

namespace detail {
// Moves by a count that may be as wide as the negation of any int, so subtracting
// the most negative int neither overflows nor loops.
Simple_date years_moved(const Simple_date& date, long long n);
Simple_date months_moved(const Simple_date& date, long long n);
Simple_date days_moved(const Simple_date& date, long long n);
}  // namespace detail

}  // namespace valnor
