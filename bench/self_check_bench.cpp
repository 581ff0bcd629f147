// The self-check runs at every start before the user sees a window, so all of it counts
// towards the start-up time.

#include <benchmark/benchmark.h>

#include "core/temp_directory.h"
#include "self_check/self_check_run.h"

namespace {

using namespace valnor;

// The folder that start-up makes, and the installation's resources beside the built programs.
Self_check_setup start_up_setup() { return {Temp_directory::dir, VALNOR_RESOURCES_DIR}; }

// The first run of a process also makes the Danish locale and compiles every pattern once,
// as a real start does; later iterations show the run itself.
void whole_run(benchmark::State& state) {
  const Temp_directory temporary("talvero-selfcheck-bench-");
  const std::vector<Self_check_suite> suites = self_check_suites(start_up_setup());
  for (auto _ : state) run_self_check_suites(suites);
}
BENCHMARK(whole_run)->Unit(benchmark::kMillisecond);

void one_suite(benchmark::State& state) {
  const Temp_directory temporary("talvero-selfcheck-bench-");
  const Self_check_suite suite = self_check_suites(start_up_setup()).at(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) suite();
}
// In the order of the run: dates, UTF, sanitize, Danish text, lock file, MD5, money, numbers, CSV,
// customers, chart of accounts, daybook posting, book.
BENCHMARK(one_suite)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

}  // namespace
