// The debtor module's lists on a book of 5,000 customers and 50,000 invoices, each posted and
// every third one paid: the customer list with every customer's balance, and the invoice list
// in each of its five orders with the settled invoices shown. Each measure fills its rows from
// the book, as the views do when they are shown.

#include <benchmark/benchmark.h>

#include "debtor_book.h"
#include "talvero_engine/debtors/customer_rows.h"
#include "talvero_engine/debtors/invoice_rows.h"

#include <string>

namespace {

using namespace valnor;

using bench::customer_count;
using bench::invoice_count;

const Book& debtor_book() {
  static bench::Debtor_book shared;
  return shared.book();
}

void customer_list_fill(benchmark::State& state) {
  const Book& book = debtor_book();
  int rows = 0;
  for (auto _ : state) {
    const Customer_rows list(book, false);
    rows = list.row_count();
    benchmark::DoNotOptimize(list.cell(rows - 1, Customer_rows::saldo));
  }
  if (rows != customer_count) state.SkipWithError("not every customer was listed");
  state.counters["rows"] = rows;
}
BENCHMARK(customer_list_fill)->Unit(benchmark::kMillisecond);

void invoice_list_fill(benchmark::State& state) {
  const Book& book = debtor_book();
  const auto order = static_cast<Invoice_order>(state.range(0));
  state.SetLabel(std::string(sort_order_label(order)));
  int rows = 0;
  for (auto _ : state) {
    const Invoice_rows list(book, order, true);
    rows = list.row_count();
    benchmark::DoNotOptimize(list.cell(0, Invoice_rows::saldo));
  }
  if (rows != invoice_count) state.SkipWithError("not every invoice was listed");
  state.counters["rows"] = rows;
}
BENCHMARK(invoice_list_fill)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
