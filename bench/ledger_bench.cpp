// The result-and-balance view and its ERST overview on books of 20,000 and 200,000 journal
// entries, beside the time of opening the same book: the view should cost no more than the
// load. Filling the balance reads every row and cell, as copying the whole table would; the
// ERST overview maps every account onto the installation's standard chart and lays out the
// report's rows and file text.
//
// The books use the installation's chart for a service business, with debtor accounting,
// and are made once in a temporary data folder removed at exit.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/uuid_text.h"
#include "service_journal.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/ledger/balance_rows.h"
#include "talvero_engine/ledger/erst_mapping.h"
#include "talvero_engine/ledger/erst_report_file.h"
#include "talvero_engine/ledger/erst_report_rows.h"

namespace {

using namespace valnor;
namespace fs = std::filesystem;

const fs::path resources = VALNOR_RESOURCES_DIR;
const Simple_date first_day(2024, 1, 1);
const Simple_date last_day(2024, 12, 31);

Chart_of_accounts service_chart() {
  return Chart_of_accounts(resources / "kontoplaner" / "Servicevirksomhed, enkeltmand.csv");
}

std::string book_name(int entries) { return "Bog med " + std::to_string(entries) + " poster"; }

// One book of each size, made the first time it is asked for, and the installation's
// standard chart.
class Bench_books {
public:
  Bench_books() : folder_(fs::temp_directory_path() / ("talvero-ledger-bench-" + new_uuid_text())) {
    fs::create_directories(folder_);
    user_files_.emplace(folder_);
  }

  ~Bench_books() {
    user_files_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  Book open(int entries) {
    const std::string name = book_name(entries);
    if (!user_files_->book_exists(name))
      bench::make_service_book(*user_files_, backup_settings_, temporary_settings_, name, service_chart(), first_day,
                               last_day, entries);
    return Book(&*user_files_, &backup_settings_, &temporary_settings_, name);
  }

  const Erst_chart& erst_chart() const { return erst_chart_; }

private:
  fs::path folder_;
  std::optional<Talvero_user_files> user_files_;
  Backup_settings backup_settings_;
  Temporary_settings temporary_settings_;
  Erst_chart erst_chart_{resources / "ERST_kontoplan.csv"};
};

Bench_books& bench_books() {
  static Bench_books books;
  return books;
}

void load_book(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  bench_books().open(entries);
  for (auto _ : state) {
    Book book = bench_books().open(entries);
    benchmark::DoNotOptimize(book.journal().entry_count());
  }
}

void balance_fill(benchmark::State& state) {
  const Book book = bench_books().open(static_cast<int>(state.range(0)));
  Balance_options options;
  options.from_date = book.start_date();
  options.to_date = book.end_date();
  for (auto _ : state) {
    const Balance_rows rows(book.journal(), book.book_accounts(), options);
    std::size_t characters = 0;
    for (int row = 0; row < rows.row_count(); ++row)
      for (int column = 0; column < rows.column_count(); ++column) characters += rows.cell(row, column).text.size();
    benchmark::DoNotOptimize(characters);
  }
}

void erst_mapping(benchmark::State& state) {
  const Book book = bench_books().open(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Erst_overview overview =
        erst_overview(book.journal(), book.book_accounts(), book.end_date(), bench_books().erst_chart());
    if (!overview.refusals.empty()) state.SkipWithError(overview.refusals.c_str());
    const Erst_report_rows rows(std::move(overview.records));
    benchmark::DoNotOptimize(rows.row_count());
    benchmark::DoNotOptimize(erst_report_text(rows.records()).size());
  }
}

BENCHMARK(load_book)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(balance_fill)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(erst_mapping)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
