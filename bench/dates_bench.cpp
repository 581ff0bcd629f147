// How fast typed and stored dates are read: book files hold thousands of ISO dates, and the
// daybook reads every date the user types.

#include <benchmark/benchmark.h>
#include <string>

#include "core/date_time.h"
#include "core/simple_date.h"

namespace {

// Each iteration builds a Simple_date from the same text, so the time measured is the parsing of
// that one written form; DoNotOptimize keeps the otherwise unused date from being optimised away.
void read_date(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    valnor::Simple_date date(text);
    benchmark::DoNotOptimize(date);
  }
}

// Each capture writes the same day in a different form, from ISO to a spelled-out month, and is
// reported under its own name.
BENCHMARK_CAPTURE(read_date, iso, std::string("2019-06-07"));
BENCHMARK_CAPTURE(read_date, day_month_short_year, std::string("7.6.19"));
BENCHMARK_CAPTURE(read_date, day_month_year, std::string("07.06.2019"));
BENCHMARK_CAPTURE(read_date, slash_and_blank, std::string("7/6 2019"));
BENCHMARK_CAPTURE(read_date, eight_digits, std::string("07062019"));
BENCHMARK_CAPTURE(read_date, six_digits, std::string("070619"));
BENCHMARK_CAPTURE(read_date, month_abbreviation, std::string("07jun19"));
BENCHMARK_CAPTURE(read_date, month_name, std::string("24. december 2019"));

void refuse_date(benchmark::State& state) {
  const std::string text = "7/6/2019";
  // The text is built once, outside the loop, so only try_parse is timed.
  for (auto _ : state) benchmark::DoNotOptimize(valnor::Simple_date::try_parse(text));
}
BENCHMARK(refuse_date);

void read_date_time(benchmark::State& state) {
  const std::string text = "2019-12-24T08:18:02";
  for (auto _ : state) {
    valnor::Date_time stamp(text);
    benchmark::DoNotOptimize(stamp);
  }
}
BENCHMARK(read_date_time);

void write_iso_text(benchmark::State& state) {
  // The date is built once, outside the loop, so only the formatting into ISO text is timed.
  const valnor::Simple_date date(2019, 6, 7);
  for (auto _ : state) benchmark::DoNotOptimize(date.to_iso_text());
}
BENCHMARK(write_iso_text);

}  // namespace
