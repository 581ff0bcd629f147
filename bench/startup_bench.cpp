// Start-up as the user waits for it: the built program started with a fresh data folder, until
// its main window is on screen. The program logs when its self-check was done and when the
// window was shown, both counted from the start of main, so the window's own cost stands
// beside the self-check's, and the wall time from exec adds loading the program.

#include <benchmark/benchmark.h>

#include "gui_support/private_display.h"
#include "support/started_program.h"
#include "support/temporary_folder.h"

#include <regex>
#include <string>

namespace {

using namespace valnor::testing;

// The number of milliseconds that a log line of the given pattern reports; 0 when none does.
double logged_milliseconds(const std::string& log, const std::regex& pattern) {
  std::smatch match;
  return std::regex_search(log, match, pattern) ? std::stod(match[1]) : 0.0;
}

void exec_to_window(benchmark::State& state) {
  static const std::regex self_check_done(R"(self-check done (\d+) ms after start)");
  static const std::regex window_shown(R"(main window shown (\d+) ms after start)");
  Private_display display;
  double self_check_ms = 0;
  double window_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Temporary_folder data;
    const std::string log = (data / "talvero.log").string();
    state.ResumeTiming();

    // A configuration host that answers nothing keeps the remote backup from the network.
    Started_program program(TALVERO_PROGRAM, {"--log", log},
                            {{"APPDATA", data.path().string()},
                             {"DISPLAY", display.name()},
                             {"TALVERO_BACKUP_CONFIG_HOST", "127.0.0.1"},
                             {"TALVERO_BACKUP_CONFIG_PORT", "9"}});
    const std::optional<unsigned long> window = display.wait_for_window("Talvero - Vælg regnskab", 60.0);

    state.PauseTiming();
    if (!window) {
      state.SkipWithError("hovedvinduet kom ikke frem");
      break;
    }
    display.close_window(*window);
    program.wait(60.0);
    const std::string text = read_file(log);
    self_check_ms += logged_milliseconds(text, self_check_done);
    window_ms += logged_milliseconds(text, window_shown);
    state.ResumeTiming();
  }
  state.counters["self_check_done_ms"] = benchmark::Counter(self_check_ms, benchmark::Counter::kAvgIterations);
  state.counters["window_shown_ms"] = benchmark::Counter(window_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(exec_to_window)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
