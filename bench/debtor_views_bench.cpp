// The debtor module's views on a book of 5,000 customers and 50,000 invoices, each posted and
// every third one paid, built in a window of the views' size as the main window builds them:
// the customers view computes every customer's balance, sorts the list and draws it; the
// invoices view lists the invoices in each of its five orders, the settled ones shown. Needs a
// display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/release/bin/debtor_views_bench

#include <benchmark/benchmark.h>

#include "program_look.h"
#include "bench_view_host.h"
#include "debtor_book.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_gui/debtors/customer_table.h"
#include "talvero_gui/debtors/customers_panel.h"
#include "talvero_gui/debtors/invoices_panel.h"
#include "talvero_gui/selection/invoice_selection_table.h"
#include "talvero_gui/shell/view_contexts.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/windows/window.h"

#include <FL/Fl.H>

#include <memory>
#include <string>

namespace {

using namespace valnor;

// The program's style, the book and a window of the views' size on the display, once for
// every measure.
struct Shown_window {
  Shown_window() {
    bench::use_program_look_on_display("debtor_views_bench");
    window = std::make_unique<Window>(ui_style().panel_width, ui_style().panel_height, "Talvero bench");
    window->end();
    window->show();
    while (!window->shown() || !window->visible()) Fl::wait(0.01);
  }

  // Builds the view in the window and draws it, as the main window shows it.
  template <class View>
  View& show() {
    window->clear();
    window->begin();
    auto* view = new View(host);
    window->end();
    window->redraw();
    Fl::flush();
    return *view;
  }

  bench::Debtor_book debtors;
  Installation installation{(bench::debtor_resources.parent_path() / "talvero").string(), debtors.folder()};
  bench::Bench_view_host host{debtors.book(), debtors.temporary_settings(), debtors.user_files(), installation};
  std::unique_ptr<Window> window;
};

Shown_window& shown() {
  static Shown_window* window = new Shown_window;
  return *window;
}

void customers_view_fill(benchmark::State& state) {
  Shown_window& program = shown();
  int rows = 0;
  for (auto _ : state) rows = program.show<Customers_panel>().table().number_rows();
  if (rows != bench::customer_count) state.SkipWithError("not every customer was listed");
  state.counters["rows"] = rows;
}
BENCHMARK(customers_view_fill)->Unit(benchmark::kMillisecond);

// What "Vis &alle felter" and every change of a customer cost: the list computed anew and drawn.
void customers_view_refresh(benchmark::State& state) {
  Shown_window& program = shown();
  Customers_panel& view = program.show<Customers_panel>();
  for (auto _ : state) {
    view.refresh_list({});
    Fl::flush();
  }
}
BENCHMARK(customers_view_refresh)->Unit(benchmark::kMillisecond);

void invoices_view_fill(benchmark::State& state) {
  Shown_window& program = shown();
  program.host.contexts().invoices = {static_cast<Invoice_order>(state.range(0)), Invoice_number(), true};
  state.SetLabel(std::string(sort_order_label(program.host.contexts().invoices.sort_order)));
  int rows = 0;
  for (auto _ : state) rows = program.show<Invoices_panel>().table().number_rows();
  if (rows != bench::invoice_count) state.SkipWithError("not every invoice was listed");
  state.counters["rows"] = rows;
}
BENCHMARK(invoices_view_fill)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
