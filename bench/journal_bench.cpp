// Loading, saving and querying a large posting journal: a book is opened with its whole
// journal, every comment saves it again, and the balance views ask for every account.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/uuid_text.h"
#include "spread_journal.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/book/journal.h"

namespace {

using namespace valnor;

constexpr int account_count = 500;
constexpr int transaction_count = 50'000;  // two entries each
// The accounts are 1000 to 1499. Each transaction posts two entries, which makes 100,000.
constexpr int first_account = 1000;

const Simple_date first_day(2024, 1, 1);
const Simple_date last_day(2024, 12, 31);

// A journal file of 100,000 entries over 500 accounts, written once and removed at exit.
class Large_journal {
public:
  Large_journal()
      : folder_(std::filesystem::temp_directory_path() / ("talvero-journal-bench-" + new_uuid_text())),
        chart_(bench::numbered_chart(first_account, account_count)) {
    std::filesystem::create_directories(folder_);
    // The fixed seed gives the same accounts and amounts on every run.
    std::mt19937 random(20240101);
    std::uniform_int_distribution<int> account(0, account_count - 1);
    // Dividing by 100.0 gives amounts from 0.01 to 100,000.00.
    std::uniform_int_distribution<int> ore(1, 10'000'000);
    // The callback adds two postings under voucher transaction + 1: the amount on one drawn
    // account and its negation on another. The two draws may be the same account, and each voucher
    // sums to zero.
    journal_ = bench::spread_journal(first_day, transaction_count, [&](int transaction, const Simple_date& date,
                                                                       std::vector<Posting>& postings) {
      const Money amount = Money(ore(random) / 100.0);
      const Transaction_number voucher(transaction + 1);
      postings.push_back(Posting{voucher, date, "Bilag " + std::to_string(transaction + 1) + " vedr. indkøb",
                                 Account_number(first_account + account(random)), amount});
      postings.push_back(Posting{voucher, date, "Betaling", Account_number(first_account + account(random)), -amount});
    });
    // The file is written once. load_journal reads it back, and save_journal writes the same
    // journal to it again on each iteration.
    write_journal_file(path(), journal_);
  }

  ~Large_journal() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path path() const { return folder_ / "posteringer.csv"; }
  const Chart_of_accounts& chart() const { return chart_; }
  const Journal& journal() const { return journal_; }

private:
  std::filesystem::path folder_;
  Chart_of_accounts chart_;
  Journal journal_;
};

const Large_journal& large_journal() {
  // A function-local static is built on first use, so only benchmarks that run pay for the
  // fixture. Its destructor removes the folder at exit.
  static const Large_journal shared;
  return shared;
}

void count_entries(benchmark::State& state) {
  // kIsRate divides by the measured time, so 100,000 entries × 10 iterations over 2 s reports
  // 500,000 entries per second.
  state.counters["entries"] = benchmark::Counter(
      static_cast<double>(large_journal().journal().entry_count()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void load_journal(benchmark::State& state) {
  const Large_journal& fixture = large_journal();
  for (auto _ : state) {
    Journal loaded = read_journal_file(fixture.path(), fixture.chart(), first_day, last_day, 4);
    benchmark::DoNotOptimize(loaded);
  }
  count_entries(state);
}
BENCHMARK(load_journal)->Unit(benchmark::kMillisecond);

void save_journal(benchmark::State& state) {
  const Large_journal& fixture = large_journal();
  for (auto _ : state) write_journal_file(fixture.path(), fixture.journal());
  count_entries(state);
}
BENCHMARK(save_journal)->Unit(benchmark::kMillisecond);

void balance_of_every_account(benchmark::State& state) {
  const Large_journal& fixture = large_journal();
  const Book_accounts book{fixture.chart(), Account_number()};
  for (auto _ : state) {
    Money total(0);
    // Asks for the balance of every account in the chart, 500 calls per iteration. The sum only
    // keeps the results in use.
    for (const auto& [number, account] : fixture.chart().account_descriptions())
      total += fixture.journal().balance(book, Account_or_invoice_number(number));
    benchmark::DoNotOptimize(total);
  }
  count_entries(state);
}
BENCHMARK(balance_of_every_account)->Unit(benchmark::kMillisecond);

void copy_journal(benchmark::State& state) {
  const Large_journal& fixture = large_journal();
  for (auto _ : state) {
    // Measures a whole copy of the journal. The copy is discarded at the end of each iteration.
    Journal copy = fixture.journal();
    benchmark::DoNotOptimize(copy);
  }
  count_entries(state);
}
BENCHMARK(copy_journal)->Unit(benchmark::kMillisecond);

}  // namespace
