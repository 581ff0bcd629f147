// The ledger views of a large book: the journal view of 200,000 entries in each of its five
// orders, the account sheet of an account with 50,000 entries, and stepping through accounts
// with "næste konto". Each must feel instant: under 0.1 s for the journal in any order, under
// 20 ms for a sheet or a step.

#include <benchmark/benchmark.h>

#include "large_ledger_book.h"
#include "talvero_engine/ledger/account_sheet_navigation.h"
#include "talvero_engine/ledger/account_sheet_rows.h"
#include "talvero_engine/ledger/journal_rows.h"

namespace {

using namespace valnor;

using bench::first_account;
using bench::first_day;
using bench::large_book;
using bench::last_day;

// Where the cursor stands and the table draws: a screenful of rows.
constexpr int screen_rows = 40;

// What a table asks for when it shows the rows from the first one on.
void draw_screen(const Row_source& rows, int first, benchmark::State& state) {
  for (int row = first; row < first + screen_rows && row < rows.row_count(); ++row)
    for (int column = 0; column < rows.column_count(); ++column) benchmark::DoNotOptimize(rows.cell(row, column));
  state.counters["rows"] = rows.row_count();
}

// The view opened in an order: the rows sorted, the cursor found and its screen drawn.
void BM_journal_view_in_order(benchmark::State& state) {
  const Ledger_book book = large_book().book();
  const auto order = static_cast<Journal_order>(state.range(0));
  state.SetLabel(list_text(order));
  for (auto _ : state) {
    const Journal_rows rows(book, order, false);
    const int cursor = rows.cursor_row({}, Sequence_number(150'000));
    draw_screen(rows, cursor, state);
  }
}
BENCHMARK(BM_journal_view_in_order)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// What the table asks of the journal's rows when it lays them out: the longest text of each
// column of fixed width, its voucher numbers, dates, accounts, files, sequence numbers and
// amounts, each column asked as a table asks it.
void BM_journal_column_widths(benchmark::State& state) {
  const Ledger_book book = large_book().book();
  for (auto _ : state) {
    const Journal_rows rows(book, Journal_order::posting_order, false);
    for (int column = 0; column < rows.column_count(); ++column)
      if (rows.columns()[static_cast<std::size_t>(column)].width >= 0) benchmark::DoNotOptimize(rows.widest_text(column));
  }
}
BENCHMARK(BM_journal_column_widths)->Unit(benchmark::kMillisecond);

// The user picks another order: sorted once, the cursor kept on its entry.
void BM_journal_order_change(benchmark::State& state) {
  const Ledger_book book = large_book().book();
  Journal_rows rows(book, Journal_order::posting_order, true);
  int order = 0;
  for (auto _ : state) {
    const Sequence_number kept = rows.sequence_number(rows.cursor_row({}, Sequence_number(150'000)));
    order = (order + 1) % 5;
    rows.set_order(static_cast<Journal_order>(order));
    draw_screen(rows, rows.cursor_row({}, kept), state);
  }
}
BENCHMARK(BM_journal_order_change)->Unit(benchmark::kMillisecond);

// The sheet of the account with 50,000 entries over the year and over its second half, drawn
// at its end, where the balance stands.
void BM_account_sheet(benchmark::State& state) {
  const Ledger_book book = large_book().book();
  const Simple_date from = state.range(0) == 0 ? first_day : Simple_date(2024, 7, 1);
  for (auto _ : state) {
    const Account_sheet_rows rows(book, {Account_number(first_account), from, last_day, false});
    draw_screen(rows, rows.row_count() - screen_rows, state);
  }
}
BENCHMARK(BM_account_sheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "næste konto" a hundred times from the first account, each step showing the sheet it lands on
// for the first half of the year, in which some accounts have no entries.
void BM_next_account_100_steps(benchmark::State& state) {
  const Ledger_book book = large_book().book();
  const Account_sheet_navigation navigation(book);
  const Simple_date to(2024, 6, 30);
  for (auto _ : state) {
    Account_number account(first_account + 1);
    for (int step = 0; step < 100; ++step) {
      account = navigation.next_account(account, to);
      const Account_sheet_rows rows(book, {account, first_day, to, false});
      draw_screen(rows, 0, state);
    }
    benchmark::DoNotOptimize(account);
  }
}
BENCHMARK(BM_next_account_100_steps)->Unit(benchmark::kMillisecond);

}  // namespace
