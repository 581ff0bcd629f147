// The result-and-balance view in the program's window, on books of 20,000 and 200,000 journal
// entries, beside the time of opening the same book: the view must cost no more than the load
// (for 200,000 entries under 0.05 s). Showing the view builds its panel, fills its table and
// draws it; a box that changes only the rows fills and draws the table again. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/release/bin/balance_view_bench

#include <benchmark/benchmark.h>

#include "program_look.h"
#include "core/sentinel.h"
#include "core/uuid_text.h"
#include "service_journal.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_gui/ledger/balance_panel.h"
#include "talvero_gui/ledger/balance_table.h"
#include "talvero_gui/shell/talvero_main_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

using namespace valnor;

const std::filesystem::path resources = VALNOR_RESOURCES_DIR;
const Simple_date first_day(2024, 1, 1);
const Simple_date last_day(2024, 12, 31);

const char* const argv_of_bench[] = {"balance_view_bench", nullptr};

std::string book_name(int entries) { return std::to_string(entries) + " poster"; }

// The program's style and its main window on the display, over a data folder of the bench's
// own with one book of each size, removed at exit. Another running copy seems to hold the
// remote backup, so the window never talks to a server.
struct Shown_program {
  Shown_program() : folder(std::filesystem::temp_directory_path() / ("talvero-balance-bench-" + new_uuid_text())) {
    bench::use_program_look_on_display("balance_view_bench");
    std::filesystem::create_directories(folder / "up");
    upload_lock = Sentinel(folder / "up" / "owner", 1);
    install_balance_view();
    {
      Talvero_user_files user_files(folder);
      const Chart_of_accounts chart(resources / "kontoplaner" / "Servicevirksomhed, enkeltmand.csv");
      for (const int entries : {20'000, 200'000})
        bench::make_service_book(user_files, backup_settings, temporary_settings, book_name(entries), chart,
                                 first_day, last_day, entries);
    }
    window.emplace(installation, Talvero_user_files(installation.user_data_folder()), backup_settings,
                   temporary_settings, "Talvero bench/1", 1, const_cast<char**>(argv_of_bench));
    while (!window->shown() || !window->visible()) Fl::wait(0.01);
  }

  ~Shown_program() {
    window.reset();
    upload_lock = Sentinel();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  Book open_book(int entries) {
    return Book(&window->user_files(), &backup_settings, &temporary_settings, book_name(entries));
  }

  void open(int entries) {
    window->show_book_select();
    window->book() = open_book(entries);
  }

  Balance_panel& shown_balance() {
    window->show_balance();
    window->redraw();
    Fl::flush();
    return *dynamic_cast<Balance_panel*>(window->shown_panel());
  }

  std::filesystem::path folder;
  Sentinel upload_lock;
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  Installation installation{(resources.parent_path() / "talvero").string(), folder};
  std::optional<Talvero_main_window> window;
};

Shown_program& program() {
  static Shown_program shown;
  return shown;
}

void load_book(benchmark::State& state) {
  Shown_program& shown = program();
  for (auto _ : state) benchmark::DoNotOptimize(shown.open_book(static_cast<int>(state.range(0))).journal().entry_count());
}
BENCHMARK(load_book)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// The view shown again: the panel on screen goes, the new one is built, its table filled and
// drawn.
void show_view(benchmark::State& state) {
  Shown_program& shown = program();
  shown.open(static_cast<int>(state.range(0)));
  int rows = 0;
  for (auto _ : state) rows = shown.shown_balance().table().number_rows();
  if (rows == 0) state.SkipWithError("the balance showed no rows");
  state.counters["rows"] = rows;
}
BENCHMARK(show_view)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// "Vis alle konti" on and off: the fill of the same table and its drawing.
void refill_for_a_box(benchmark::State& state) {
  Shown_program& shown = program();
  shown.open(static_cast<int>(state.range(0)));
  Balance_panel& panel = shown.shown_balance();
  Fl_Button* box = nullptr;
  for (int i = 0; i < panel.child(1)->as_group()->children() && !box; ++i) {
    auto* button = dynamic_cast<Fl_Button*>(panel.child(1)->as_group()->child(i));
    if (button && button->label() && std::string(button->label()) == "Vis alle konti - også konti uden posteringer")
      box = button;
  }
  if (!box) {
    state.SkipWithError("the box is not there");
    return;
  }
  for (auto _ : state) {
    box->value(!box->value());
    panel.update_from_fields();
    shown.window->redraw();
    Fl::flush();
  }
  state.counters["rows"] = panel.table().number_rows();
}
BENCHMARK(refill_for_a_box)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
