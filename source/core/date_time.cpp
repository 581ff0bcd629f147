/*
 * Builds, reads, writes and shifts date-and-time stamps. Text must match one fixed shape before
 * its digits are read. Every value, whether parsed, taken from the clock or shifted, passes the
 * range check of the main constructor. The shifting functions take the new date from detail
 * helpers and keep the time of day of their input.
 */
#include "core/date_time.h"

#include <ctime>
#include <ostream>

#include "core/text_cleaning.h"
#include "core/timestamps.h"

namespace valnor {

namespace {

// A valid stamp has only 19 characters, so any longer text is refused by the shape test below.
constexpr int longest_date_time_text = 256;

[[noreturn]] void refuse_date_time() {
  throw Simple_date::bad_date("Datoen er ikke valid");
}

// Only called on spans that the shape test has proved are all digits, so no sign or overflow can
// arise: "0730" gives 730.
int read_digits(std::string_view digits) {
  int value = 0;
  for (const char digit : digits) value = value * 10 + (digit - '0');
  return value;
}

// Exactly YYYY-MM-DDTHH:MM:SS: the form the program writes itself, so no lower-case t,
// no fraction of seconds and no zone mark.
Date_time parse_date_time(std::string_view raw_text) {
  // The shape is judged on the text as sanitize_line leaves it, not on the raw input.
  const std::string text = sanitize_line(raw_text, longest_date_time_text);
  if (text.empty()) refuse_date_time();
  // 'd' stands for one digit '0' to '9'; every other character must stand as it is.
  constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
  // Testing the length first keeps every text[i] in the loop within range.
  if (text.size() != shape.size()) refuse_date_time();
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool fits = shape[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == shape[i];
    if (!fits) refuse_date_time();
  }
  // The offsets follow the shape. A text such as "25:00:00" for the time fits the shape but is
  // refused by the constructor's range check.
  const std::string_view fields = text;
  return Date_time(read_digits(fields.substr(0, 4)), read_digits(fields.substr(5, 2)),
                   read_digits(fields.substr(8, 2)), read_digits(fields.substr(11, 2)),
                   read_digits(fields.substr(14, 2)), read_digits(fields.substr(17, 2)));
}

// Rebuilt through the checking constructor, so the time of day is tested again with the moved
// date.
Date_time with_date(const Simple_date& date, const Date_time& time_of_day) {
  return Date_time(date.year(), date.month(), date.day(), time_of_day.hour(), time_of_day.minute(),
                   time_of_day.second());
}

}  // namespace

// Negative fields are refused like too large ones; a time of day of -1 seconds would
// otherwise be written into a book and read back as no valid stamp.
Date_time::Date_time(int year, int month, int day, int hour, int minute, int second)
    : date_(year, month, day), hour_(hour), minute_(minute), second_(second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) refuse_date_time();
}

Date_time::Date_time(std::string_view text) : Date_time(parse_date_time(text)) {}

// Any std::exception, from cleaning, shape or range, gives the zero value.
Date_time Date_time::try_parse(std::string_view text) {
  try {
    return parse_date_time(text);
  } catch (const std::exception&) {
    return {};
  }
}

Date_time Date_time::now() {
  // An empty result means the conversion of the clock value failed.
  const auto local = detail::local_time_at(std::time(nullptr));
  if (!local) throw Simple_date::bad_date("Konvertering af time_t til struct tm fejlede");
  return Date_time(local->year, local->month, local->day, local->hour, local->minute, local->second);
}

std::string Date_time::to_text() const {
  if (!date_.is_valid()) return {};
  // The constructor keeps each field between 0 and 59, so two digits suffice: 7 gives "07".
  const auto two_digits = [](int field) {
    return std::string{static_cast<char>('0' + field / 10), static_cast<char>('0' + field % 10)};
  };
  return date_.to_iso_text() + 'T' + two_digits(hour_) + ':' + two_digits(minute_) + ':' + two_digits(second_);
}

Date_time add_years(const Date_time& date_time, int n) {
  return with_date(detail::years_moved(date_time.date(), n), date_time);
}
Date_time subtract_years(const Date_time& date_time, int n) {
  // n is widened before it is negated, so an n of INT_MIN becomes 2147483648 instead of
  // overflowing int.
  return with_date(detail::years_moved(date_time.date(), -static_cast<long long>(n)), date_time);
}
Date_time add_months(const Date_time& date_time, int n) {
  return with_date(detail::months_moved(date_time.date(), n), date_time);
}
Date_time subtract_months(const Date_time& date_time, int n) {
  return with_date(detail::months_moved(date_time.date(), -static_cast<long long>(n)), date_time);
}
Date_time add_days(const Date_time& date_time, int n) {
  return with_date(detail::days_moved(date_time.date(), n), date_time);
}
Date_time subtract_days(const Date_time& date_time, int n) {
  return with_date(detail::days_moved(date_time.date(), -static_cast<long long>(n)), date_time);
}

std::ostream& operator<<(std::ostream& stream, const Date_time& date_time) {
  return stream << date_time.to_text();
}

}  // namespace valnor
