#include "core/utc_timestamp.h"

#include <array>
#include <charconv>

namespace valnor {

namespace {

// Writes value zero-padded to exactly width digits; to_chars keeps it free of any locale.
char* put_digits(char* out, long long value, int width) {
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  const auto length = static_cast<int>(result.ptr - digits.data());
  for (int pad = length; pad < width; ++pad) *out++ = '0';
  for (const char* digit = digits.data(); digit != result.ptr; ++digit) *out++ = *digit;
  return out;
}

}  // namespace

std::string utc_timestamp_microseconds() {
  return utc_timestamp_microseconds(std::chrono::system_clock::now());
}

std::string utc_timestamp_microseconds(std::chrono::system_clock::time_point instant) {
  using namespace std::chrono;
  // floor, not a cast: before 1970 a cast would round towards the epoch and give the
  // following second.
  const auto micros = floor<microseconds>(instant);
  const auto day = floor<days>(micros);
  const year_month_day date{day};
  const hh_mm_ss time{micros - day};

  std::array<char, 32> text{};
  char* out = text.data();
  out = put_digits(out, static_cast<int>(date.year()), 4);
  *out++ = '-';
  out = put_digits(out, static_cast<unsigned>(date.month()), 2);
  *out++ = '-';
  out = put_digits(out, static_cast<unsigned>(date.day()), 2);
  *out++ = 'T';
  out = put_digits(out, time.hours().count(), 2);
  *out++ = ':';
  out = put_digits(out, time.minutes().count(), 2);
  *out++ = ':';
  out = put_digits(out, time.seconds().count(), 2);
  if (const auto fraction = time.subseconds().count(); fraction != 0) {
    *out++ = '.';
    out = put_digits(out, fraction, 6);
  }
  *out++ = 'Z';
  return std::string(text.data(), out);
}

}  // namespace valnor
