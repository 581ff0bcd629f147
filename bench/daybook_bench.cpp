// The daybook view with daybooks of 200, 2,000 and 20,000 lines: building the view loads the
// table, recomputes the balance lines once and draws; a change of one cell recomputes once.
// Then the view's posting of a 2,000-line daybook, with its check and warnings, into a book
// whose journal holds 100,000 entries. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/release/bin/daybook_bench

#include <benchmark/benchmark.h>

#include "program_look.h"
#include "core/sentinel.h"
#include "core/uuid_text.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/daybook/daybook_posting.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_gui/daybook/daybook_panel.h"
#include "talvero_gui/daybook/daybook_table.h"
#include "talvero_gui/shell/talvero_main_window.h"

#include <FL/Fl.H>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace valnor;

const std::filesystem::path resources = VALNOR_RESOURCES_DIR;
const Simple_date first_day(2024, 1, 1);
const Simple_date last_day(2024, 12, 31);

// Sales with VAT into the bank and expenses paid from it, numbered from the first number on.
std::vector<Daybook_entry> daybook_lines(int count, int first_number) {
  std::vector<Daybook_entry> lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(first_number + i);
    if (i % 2 == 0)
      lines.push_back({number, "2024-11-15", "Salg " + number, "1100", "S25", "", "1.250,00", "5310"});
    else
      lines.push_back({number, "2024-11-16", "Kontorartikler " + number, "2210", "KFULD", "312,50", "", "5310"});
  }
  return lines;
}

// "posteringer.csv" of 100,000 entries: 50,000 vouchers of a sale and its payment.
std::string journal_text() {
  std::ostringstream text;
  text << "\"sekvensnummer\";\"tid\";\"bilagsnummer\";\"dato\";\"tekst\";\"konto\";\"beløb\"\n";
  for (int voucher = 1; voucher <= 50'000; ++voucher) {
    const std::string date = add_days(first_day, 1 + voucher / 300).to_iso_text();
    const std::string amount = std::to_string(100 + voucher % 900) + ",00";
    text << '"' << 2 * voucher - 1 << "\";\"2024-06-01T08:00:00Z|a|b\";\"" << voucher << "\";\"" << date
         << "\";\"Salg\";\"5310\";\"" << amount << "\"\n";
    text << '"' << 2 * voucher << "\";\"2024-06-01T08:00:00Z|a|b\";\"" << voucher << "\";\"" << date
         << "\";\"Salg\";\"1100\";\"-" << amount << "\"\n";
  }
  return text.str();
}

// A data folder of the bench's own, removed at exit; another running copy seems to hold the
// remote backup, so the window never talks to a server.
class Bench_folder {
public:
  Bench_folder() : folder_(std::filesystem::temp_directory_path() / ("talvero-daybook-bench-" + new_uuid_text())) {
    std::filesystem::create_directories(folder_ / "up");
    upload_lock_ = Sentinel(folder_ / "up" / "owner", 1);
  }
  ~Bench_folder() {
    upload_lock_ = Sentinel();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& path() const { return folder_; }

  // A new book of the standard chart with the daybook, and with the journal when asked.
  void make_book(const std::string& name, const std::vector<Daybook_entry>& daybook, bool large_journal) {
    Talvero_user_files user_files(folder_);
    Book book(&user_files, &backup_settings, &temporary_settings, name, first_day, last_day,
              Chart_of_accounts(resources / "kontoplaner" / "Servicevirksomhed, enkeltmand.csv"),
              Vat_codes(resources / "momskoder.csv"), daybook, {}, {}, {}, {}, {});
    if (!large_journal) return;
    std::istringstream text(journal_text());
    write_journal_file(book.folder() / "posteringer.csv",
                       Journal(text, book.chart_of_accounts(), first_day, last_day, 4));
  }

  Backup_settings backup_settings;
  Temporary_settings temporary_settings;

private:
  std::filesystem::path folder_;
  Sentinel upload_lock_;
};

const char* const argv_of_bench[] = {"daybook_bench", nullptr};

// The program's style and the main window on the display, once for every measure.
struct Shown_program {
  Shown_program() {
    bench::use_program_look_on_display("daybook_bench");
    install_daybook_view();
    for (const int lines : {200, 2'000, 20'000}) folder.make_book(std::to_string(lines), daybook_lines(lines, 1), false);
    folder.temporary_settings.allow_old_vouchers = true;
    window.emplace(installation, Talvero_user_files(installation.user_data_folder()), folder.backup_settings,
                   folder.temporary_settings, "Talvero bench/1", 1, const_cast<char**>(argv_of_bench));
    while (!window->shown() || !window->visible()) Fl::wait(0.01);
  }

  void open(const std::string& name) {
    window->show_book_select();
    window->book() = Book(&window->user_files(), &folder.backup_settings, &folder.temporary_settings, name);
  }

  Bench_folder folder;
  Installation installation{(resources.parent_path() / "talvero").string(), folder.path()};
  std::optional<Talvero_main_window> window;
};

Shown_program& program() {
  static Shown_program* shown = new Shown_program;
  return *shown;
}

Daybook_panel& shown_daybook(Talvero_main_window& window) {
  window.show_daybook();
  window.redraw();
  Fl::flush();
  return *dynamic_cast<Daybook_panel*>(window.shown_panel());
}

void load_and_draw(benchmark::State& state) {
  Shown_program& shown = program();
  const int lines = static_cast<int>(state.range(0));
  shown.open(std::to_string(lines));
  int rows = 0;
  for (auto _ : state) rows = shown_daybook(*shown.window).table().number_rows();
  if (rows != lines + 1) state.SkipWithError("the daybook was not shown whole");
  state.counters["rows"] = rows;
}
BENCHMARK(load_and_draw)->Arg(200)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// What one change of a cell costs: the recomputation and the redraw.
void change_one_cell(benchmark::State& state) {
  Shown_program& shown = program();
  shown.open(std::to_string(state.range(0)));
  Daybook_table& table = shown_daybook(*shown.window).table();
  int step = 0;
  for (auto _ : state) {
    table.set_display_text(0, Daybook_table::debit, std::to_string(100 + ++step % 50));
    table.updated();
    table.redraw();
    Fl::flush();
  }
}
BENCHMARK(change_one_cell)->Arg(200)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// The view's posting: the check with its warnings, then the commit, into 100,000 entries.
void post_2000_lines(benchmark::State& state) {
  Bench_folder folder;
  folder.temporary_settings.allow_old_vouchers = true;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string name = "Stor " + std::to_string(++round);
    folder.make_book(name, {}, true);
    Talvero_user_files user_files(folder.path());
    Book book(&user_files, &folder.backup_settings, &folder.temporary_settings, name);
    const std::vector<Daybook_entry> lines = daybook_lines(2'000, 60'001);
    state.ResumeTiming();

    std::ostringstream warnings;
    benchmark::DoNotOptimize(check_with_explanations(book, lines, &warnings));
    bool posted = false;
    Daybook_voucher_set moved;
    post_daybook(book, lines, posted, moved);
    if (!posted) state.SkipWithError("the daybook was not posted");
    state.counters["journal_entries"] = static_cast<double>(book.journal().entry_count());
  }
}
BENCHMARK(post_2000_lines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
