#pragma once
// The current time as the fixed texts that book files, file names, page heads and PDF
// documents carry. Local time is that of the process's time zone (TZ).

#include <ctime>
#include <optional>
#include <string>

namespace valnor {

// UTC in whole seconds: YYYY-MM-DDTHH:MM:SSZ.
std::string utc_timestamp();
// Local time in whole seconds: YYYY-MM-DDTHH:MM:SS. The two names are one function.
std::string now_as_text();
std::string local_timestamp();
// Local time for file names: YYYYMMDDTHHMMSS.
std::string local_timestamp_compact();
// Local time with its offset from UTC, as PDF files date themselves: D:YYYYMMDDHHMMSS+HH'MM.
std::string pdf_date_now();

namespace detail {

struct Local_time {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  long long utc_offset_seconds = 0;
};

// The local calendar fields of an instant; empty when the C library cannot convert it.
std::optional<Local_time> local_time_at(std::time_t instant);
// The local fields of the present moment; throws std::runtime_error when they cannot be had.
Local_time local_time_now();

// The texts above for a given instant, so that their forms can be checked at chosen moments.
std::string utc_timestamp_at(std::time_t instant);
std::string local_timestamp_at(std::time_t instant);
std::string local_timestamp_compact_at(std::time_t instant);
std::string pdf_date_at(std::time_t instant);

}  // namespace detail

}  // namespace valnor
