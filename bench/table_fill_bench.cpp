// Filling a six-column table with journal-like rows and drawing it once, for 10,000, 100,000
// and 200,000 rows: the time per row must stay flat as the rows grow. A second measure draws
// the table scrolled to its last row, which must cost the same whatever the row count.
// Needs a display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/release/bin/table_fill_bench

#include <benchmark/benchmark.h>

#include "program_look.h"
#include "core/money.h"
#include "ui_toolkit/tables/expanding_input_table.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <string>
#include <vector>

namespace {

using valnor::Expanding_input_table;
using Rows = std::vector<std::vector<std::string>>;

// FLTK draws a window only after the X server has exposed it once.
class Exposed_window : public Fl_Window {
public:
  using Fl_Window::Fl_Window;
  void draw() override {
    Fl_Window::draw();
    drawn = true;
  }
  bool drawn = false;
};

// Counts the cells it draws, so a measure can show that it drew.
class Journal_table : public Expanding_input_table {
public:
  using Expanding_input_table::Expanding_input_table;
  void draw_non_edit_cell(int row, int column, int x, int y, int w, int h) override {
    ++cells_drawn;
    Expanding_input_table::draw_non_edit_cell(row, column, x, y, w, h);
  }
  int cells_drawn = 0;
};

// The program's style on the display, and one window on screen for every measure.
Fl_Window& shown_window() {
  static Exposed_window* window = [] {
    valnor::bench::use_program_look_on_display("table_fill_bench");
    auto* made = new Exposed_window(1000, 700, "table_fill_bench");
    made->end();
    made->show();
    while (!made->drawn) Fl::wait(0.01);
    return made;
  }();
  return *window;
}

// Rows as the journal shows them: sequence number, date, voucher, text, account, amount.
const Rows& journal_rows(int count) {
  static Rows rows;
  static const char* texts[] = {"Husleje for maj", "Salg af ydelser, faktura 1017", "Køb af kontorartikler",
                                "Telefon og internet, 2. kvartal", "Privat hævet", "Bankgebyr"};
  while (static_cast<int>(rows.size()) < count) {
    const int n = static_cast<int>(rows.size());
    rows.push_back({std::to_string(n + 1), "2024-" + std::to_string(10 + n % 3) + "-" + std::to_string(10 + n % 19),
                    std::to_string(1000 + n / 2), texts[n % 6], std::to_string(1000 + (n % 40) * 100),
                    std::to_string(n % 9000) + "." + std::to_string(100 + n % 900) + ",50"});
  }
  return rows;
}

std::unique_ptr<Journal_table> journal_table(Fl_Window& window) {
  window.begin();
  auto table =
      std::make_unique<Journal_table>(0, 0, window.w(), window.h(), 6, Expanding_input_table::Style::cell_cursor);
  window.end();
  table->col_header(1);
  table->set_column_data(0, "post-", "nummer", FL_ALIGN_RIGHT, 6, nullptr);
  table->set_column_data(1, "", "dato", FL_ALIGN_LEFT, 10, nullptr);
  table->set_column_data(2, "", "bilag", FL_ALIGN_RIGHT, 8, nullptr);
  table->set_column_data(3, "", "tekst", FL_ALIGN_LEFT, -25, nullptr);
  table->set_column_data(4, "", "konto", FL_ALIGN_RIGHT, 9, nullptr);
  table->set_column_data(5, "", "beløb", FL_ALIGN_RIGHT, valnor::longest_amount_chars(), nullptr);
  return table;
}

// Draws the table at once and answers how many cells it drew.
int draw_now(Journal_table& table) {
  table.cells_drawn = 0;
  table.redraw();
  Fl::flush();
  return table.cells_drawn;
}

void fill_and_draw(benchmark::State& state) {
  Fl_Window& window = shown_window();
  const int count = static_cast<int>(state.range(0));
  const Rows& rows = journal_rows(count);
  const Rows filled(rows.begin(), rows.begin() + count);
  int cells = 0;
  for (auto _ : state) {
    std::unique_ptr<Journal_table> table = journal_table(window);
    table->add_rows(filled);
    cells = draw_now(*table);
    state.PauseTiming();
    window.remove(table.get());
    table.reset();
    state.ResumeTiming();
  }
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["cells_drawn"] = cells;
}

void draw_at_the_end(benchmark::State& state) {
  Fl_Window& window = shown_window();
  const int count = static_cast<int>(state.range(0));
  const Rows& rows = journal_rows(count);
  std::unique_ptr<Journal_table> table = journal_table(window);
  table->add_rows(Rows(rows.begin(), rows.begin() + count));
  table->cursor_to(count - 1, 0);
  int cells = 0;
  for (auto _ : state) cells = draw_now(*table);
  state.counters["cells_drawn"] = cells;
  window.remove(table.get());
}

}  // namespace

BENCHMARK(fill_and_draw)->Arg(10'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(draw_at_the_end)->Arg(10'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
