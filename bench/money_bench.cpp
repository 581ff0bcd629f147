// Reading and writing amounts: every amount of every book file passes through both.

#include <benchmark/benchmark.h>

#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/money.h"

namespace {

using valnor::Money;

// Each text is picked by its index and shown as the run's label; the last case times an empty
// field.
constexpr std::string_view typed_amounts[] = {
    "2.000.000,13",    // Danish grouping
    "12,345,678.90",   // English grouping
    "-17,5",           // one decimal
    "1234.56",         // decimal point
    "12345678",        // whole kroner
    "  -1.234,56  ",   // blanks around a grouped amount
    "",                // empty field
};

void parse_amount(benchmark::State& state) {
  const std::string_view text = typed_amounts[state.range(0)];
  state.SetLabel(std::string(text));
  for (auto _ : state) {
    Money amount(text);
    benchmark::DoNotOptimize(amount);
  }
}
// Makes one run for each index from 0 to 6, one for each text above.
BENCHMARK(parse_amount)->DenseRange(0, std::size(typed_amounts) - 1);

// Times a refused amount: the constructor plus catching std::invalid_argument, which each
// iteration goes through.
void refuse_amount(benchmark::State& state) {
  for (auto _ : state) {
    try {
      Money amount("12.345.67,89");
      benchmark::DoNotOptimize(amount);
    } catch (const std::invalid_argument& error) {
      benchmark::DoNotOptimize(error.what());
    }
  }
}
BENCHMARK(refuse_amount);

void format_amount(benchmark::State& state) {
  // Amounts from a twentieth of a krone to 200 billion kroner; the last one is built from an
  // integer rather than a double.
  const Money amounts[] = {Money(0.05), Money(-1234.56), Money(20000000000.13), Money(std::int64_t{200000000000})};
  const Money amount = amounts[state.range(0)];
  state.SetLabel(amount.to_signed_text());
  for (auto _ : state) benchmark::DoNotOptimize(amount.to_signed_text());
}
BENCHMARK(format_amount)->DenseRange(0, 3);

void insert_into_stream(benchmark::State& state) {
  const Money amount(-1234567.89);
  std::ostringstream stream;
  for (auto _ : state) {
    // Empties the buffer each round, so the stream does not grow and every iteration writes the
    // same text from the start.
    stream.str({});
    stream << amount;
    benchmark::DoNotOptimize(stream);
  }
}
BENCHMARK(insert_into_stream);

void add_balance(benchmark::State& state) {
  const Money posting(1234.56);
  for (auto _ : state) {
    // A fresh default balance each iteration, so each round times the same 1,000 additions.
    Money balance;
    for (int i = 0; i < 1000; ++i) balance += posting;
    benchmark::DoNotOptimize(balance);
  }
  // Counting 1,000 items per iteration reports the rate of single additions.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(add_balance);

}  // namespace
