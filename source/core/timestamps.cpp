/*
 * Turns instants into the ISO 8601 and PDF date texts. local_time_at gets the local calendar
 * fields from localtime_r and works out the UTC offset itself, while utc_timestamp_at splits the
 * instant with std::chrono. Both feed iso_text, which zero-pads each field through append_padded.
 * The public functions that take no instant read std::time once and pass it on, so each text
 * describes a single moment. A failed local conversion throws; pdf_date_at throws
 * Simple_date::bad_date, which is a std::runtime_error like the others.
 */
#include "core/timestamps.h"

#include <charconv>
#include <chrono>
#include <stdexcept>

#include "core/simple_date.h"

namespace valnor {

namespace {

// to_chars needs no locale, and 24 bytes hold any long long. Shorter numbers get leading zeros up
// to width and longer ones are written whole, so year 12345 takes five digits.
void append_padded(std::string& text, long long value, int width) {
  char digits[24];
  const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
  const auto length = static_cast<int>(end - digits);
  text.append(static_cast<std::size_t>(width > length ? width - length : 0), '0');
  text.append(digits, end);
}

struct Calendar_fields {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
};

// ISO 8601 extended (YYYY-MM-DDTHH:MM:SS) or, without separators, basic (YYYYMMDDTHHMMSS).
std::string iso_text(const Calendar_fields& fields, bool with_separators) {
  const char* const date_separator = with_separators ? "-" : "";
  const char* const time_separator = with_separators ? ":" : "";
  std::string text;
  // 19 is the length of the extended form; the basic form is shorter.
  text.reserve(19);
  append_padded(text, fields.year, 4);
  text += date_separator;
  append_padded(text, fields.month, 2);
  text += date_separator;
  append_padded(text, fields.day, 2);
  text += 'T';
  append_padded(text, fields.hour, 2);
  text += time_separator;
  append_padded(text, fields.minute, 2);
  text += time_separator;
  append_padded(text, fields.second, 2);
  return text;
}

Calendar_fields calendar_fields(const detail::Local_time& local) {
  return {local.year, local.month, local.day, local.hour, local.minute, local.second};
}

detail::Local_time local_time_or_throw(std::time_t instant) {
  const auto local = detail::local_time_at(instant);
  if (!local) throw std::runtime_error("could not convert calendar time to local time");
  return *local;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar, negative before that date; 1970-01-02
// gives 1.
long long days_since_epoch(int year, int month, int day) {
  using namespace std::chrono;
  return sys_days{year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                 std::chrono::day{static_cast<unsigned>(day)}}}
      .time_since_epoch()
      .count();
}

}  // namespace

namespace detail {

std::optional<Local_time> local_time_at(std::time_t instant) {
  std::tm fields{};
  // localtime_r writes into the caller's struct, so concurrent calls do not share one result
  // buffer.
  if (::localtime_r(&instant, &fields) == nullptr) return std::nullopt;
  Local_time local;
  local.year = fields.tm_year + 1900;
  local.month = fields.tm_mon + 1;
  local.day = fields.tm_mday;
  local.hour = fields.tm_hour;
  local.minute = fields.tm_min;
  local.second = fields.tm_sec;
  // The zone's offset is how far the local fields, read as if they were UTC, lie from the
  // instant; that needs nothing of struct tm beyond what every C library has.
  const long long local_seconds = days_since_epoch(local.year, local.month, local.day) * 86400 +
                                  local.hour * 3600LL + local.minute * 60LL + local.second;
  // At UTC+1, instant 0 reads as 1970-01-01T01:00:00, which is 3600 seconds when read as UTC,
  // giving an offset of 3600.
  local.utc_offset_seconds = local_seconds - static_cast<long long>(instant);
  return local;
}

Local_time local_time_now() { return local_time_or_throw(std::time(nullptr)); }

std::string utc_timestamp_at(std::time_t instant) {
  using namespace std::chrono;
  // Years 0 to 9999 keep the four-digit form and stay well inside the calendar arithmetic.
  constexpr long long first_instant = -62167219200;  // 0000-01-01T00:00:00Z
  constexpr long long last_instant = 253402300799;   // 9999-12-31T23:59:59Z
  if (instant < first_instant || instant > last_instant)
    throw std::runtime_error("could not convert calendar time to UTC time");
  const sys_seconds moment{seconds{instant}};
  // floor rounds down rather than towards zero, so an instant before 1970 lands in its own day and
  // hh_mm_ss always gets between 0 and 86399 seconds.
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{moment - day};
  const Calendar_fields fields{static_cast<int>(date.year()),
                               static_cast<int>(static_cast<unsigned>(date.month())),
                               static_cast<int>(static_cast<unsigned>(date.day())),
                               static_cast<int>(time.hours().count()),
                               static_cast<int>(time.minutes().count()),
                               static_cast<int>(time.seconds().count())};
  return iso_text(fields, true) + 'Z';
}

std::string local_timestamp_at(std::time_t instant) {
  return iso_text(calendar_fields(local_time_or_throw(instant)), true);
}

std::string local_timestamp_compact_at(std::time_t instant) {
  // For a four-digit year the basic form is exactly 15 characters, so the cut changes only a
  // longer year.
  return iso_text(calendar_fields(local_time_or_throw(instant)), false).substr(0, 15);
}

// "D:" and the 14 digits of the local date and time, then the offset as sign, hours, an
// apostrophe and minutes. The minutes take no closing apostrophe.
std::string pdf_date_at(std::time_t instant) {
  const auto local = local_time_at(instant);
  if (!local) throw Simple_date::bad_date("Konvertering af time_t til struct tm fejlede");
  std::string digits = iso_text(calendar_fields(*local), false);
  // Position 8 is the 'T' of YYYYMMDDTHHMMSS; removing it leaves the 14 digits.
  digits.erase(8, 1);
  // The sign is written separately, so the size comes from the absolute offset, with leftover
  // seconds cut off. -16200 seconds gives 270 minutes and "-04'30"; 7200 gives "+02'00".
  const long long offset_minutes =
      (local->utc_offset_seconds < 0 ? -local->utc_offset_seconds : local->utc_offset_seconds) / 60;
  std::string text = "D:" + digits;
  text += local->utc_offset_seconds < 0 ? '-' : '+';
  append_padded(text, offset_minutes / 60, 2);
  text += '\'';
  append_padded(text, offset_minutes % 60, 2);
  return text;
}

}  // namespace detail

// Each wrapper reads the clock once, when it is called, so two calls can fall in different
// seconds.
std::string utc_timestamp() { return detail::utc_timestamp_at(std::time(nullptr)); }
std::string now_as_text() { return detail::local_timestamp_at(std::time(nullptr)); }
std::string local_timestamp() { return now_as_text(); }
std::string local_timestamp_compact() { return detail::local_timestamp_compact_at(std::time(nullptr)); }
std::string pdf_date_now() { return detail::pdf_date_at(std::time(nullptr)); }

}  // namespace valnor
