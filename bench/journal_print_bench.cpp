// Ctrl+P in the journal view of 200,000 entries: what the program does before the print
// dialogue shows, until the dialogue's own event loop runs, and the dialogue is then closed
// unanswered. The window must not freeze before the dialogue: a few milliseconds, as opening
// the dialogue alone takes. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/release/bin/journal_print_bench

#include <benchmark/benchmark.h>

#include "program_look.h"
#include "large_ledger_book.h"
#include "talvero_engine/ledger/journal_rows.h"
#include "talvero_gui/ledger/journal_table.h"
#include "talvero_gui/shell/view_contexts.h"
#include "ui_toolkit/style/ui_style.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <chrono>
#include <memory>

namespace {

using namespace valnor;
using Clock = std::chrono::steady_clock;

// The journal's table in a window of the views' size on the display, once for every measure.
struct Shown_journal {
  Shown_journal() {
    bench::use_program_look_on_display("journal_print_bench");
    window = std::make_unique<Fl_Window>(ui_style().panel_width, ui_style().panel_height, "Talvero bench");
    table = new Journal_table(0, 0, window->w(), window->h(),
                              Journal_rows(book, Journal_order::posting_order, signed_amounts), context, nullptr,
                              nullptr, nullptr);
    window->end();
    table->fill();
    window->show();
    while (!window->shown() || !window->visible()) Fl::wait(0.01);
    Fl::flush();
  }

  static constexpr bool signed_amounts = false;
  Ledger_book book = bench::large_book().book();
  Journal_panel_context context;
  std::unique_ptr<Fl_Window> window;
  Journal_table* table = nullptr;
};

Shown_journal& shown() {
  static Shown_journal* journal = new Shown_journal;
  return *journal;
}

// When the dialogue's loop first runs: the dialogue is on screen and the user could answer it.
struct Dialogue_watch {
  static void opened(void* data) {
    auto* watch = static_cast<Dialogue_watch*>(data);
    watch->at = Clock::now();
    if (Fl_Window* dialogue = Fl::modal()) dialogue->hide();
  }
  Clock::time_point at;
};

void journal_print_until_the_dialogue(benchmark::State& state) {
  Shown_journal& journal = shown();
  Dialogue_watch watch;
  for (auto _ : state) {
    Fl::add_timeout(0.0, &Dialogue_watch::opened, &watch);
    const Clock::time_point pressed = Clock::now();
    journal.table->print();
    state.SetIterationTime(std::chrono::duration<double>(watch.at - pressed).count());
  }
  state.counters["rows"] = journal.table->number_rows();
}
// The time counted is a small part of each iteration's, which builds, shows and closes the
// dialogue too: a fixed count keeps a run short.
BENCHMARK(journal_print_until_the_dialogue)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
