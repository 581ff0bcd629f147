// The debtor module's views on a book of 5,000 customers and 50,000 invoices, each posted and
// every third one paid, built in a window of the views' size as the main window builds them:
// the customers view computes every customer's balance, sorts the list and draws it; the
// invoices view lists the invoices in each of its five orders, the settled ones shown. Needs a
// display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/release/bin/debtor_views_bench

#include <benchmark/benchmark.h>

#include "debtor_book.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_gui/debtors/customer_table.h"
#include "talvero_gui/debtors/customers_panel.h"
#include "talvero_gui/debtors/invoices_panel.h"
#include "talvero_gui/selection/invoice_selection_table.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/style/screen_resolution.h"
#include "ui_toolkit/style/system_font.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/windows/window.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace valnor;

// What the views reach of their host: the book and the contexts. They ask for no other view
// here.
class Bench_host : public View_host {
public:
  Book& book() override { return book_.book(); }
  Temporary_settings& temporary_settings() override { return book_.temporary_settings(); }
  const Installation& installation() const override { return installation_; }
  Talvero_user_files& user_files() override { return book_.user_files(); }
  View_contexts& contexts() override { return contexts_; }
  Transaction_or_invoice_number voucher_to_show() const override { return {}; }
  void set_title(const std::string&) override {}
  void show_account(Account_number) override {}
  void show_daybook() override {}
  void show_journal(Transaction_or_invoice_number) override {}
  void show_vouchers(Transaction_or_invoice_number) override {}
  void show_invoice(Invoice_number) override {}
  void show_customer(std::string) override {}
  void show_customer_account_sheet(std::string) override {}
  void show_invoices_of_customer(std::string) override {}

private:
  bench::Debtor_book book_;
  Installation installation_{(bench::debtor_resources.parent_path() / "talvero").string(), book_.folder()};
  View_contexts contexts_;
};

// The program's style, the book and a window of the views' size on the display, once for
// every measure.
struct Shown_window {
  Shown_window() {
    if (!std::getenv("DISPLAY")) {
      std::fprintf(stderr, "debtor_views_bench kræver en X-skærm: kør den under xvfb-run\n");
      std::exit(1);
    }
    use_system_font_for_helvetica();
    set_ui_style(make_program_ui_style(screen_dpi_factor(), 1.0));
    apply_ui_colours();
    window = std::make_unique<Window>(ui_style().panel_width, ui_style().panel_height, "Talvero bench");
    window->end();
    window->show();
    while (!window->shown() || !window->visible()) Fl::wait(0.01);
    host.book();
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

  Bench_host host;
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
