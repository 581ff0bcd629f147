// How fast a large data file is digested, block by block from disk (the page cache, after
// the first round).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/md5_sum.h"

namespace {

// The file is 64 blocks of 1 MiB, and 64 MiB is a whole number of blocks, so the write loop ends
// exactly at file_size.
constexpr std::size_t file_size = 64 * 1024 * 1024;

class Large_file {
public:
  Large_file()
      : path_(std::filesystem::temp_directory_path() / ("talvero-md5-bench-" + std::to_string(getpid()))) {
    std::string block(1024 * 1024, '\0');
    // Fills each byte with a value from 0 to 250 that changes from byte to byte, so the digest
    // works on data that is not all zeros.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7919 % 251);
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    for (std::size_t written = 0; written < file_size; written += block.size())
      file.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  ~Large_file() {
    // Errors are swallowed so that removing the file at exit can never throw.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

void md5_of_a_64_mib_file(benchmark::State& state) {
  // Static, so the file is written once per process, before the first timed loop, and is reused by
  // every later run.
  static const Large_file file;
  for (auto _ : state) benchmark::DoNotOptimize(valnor::file_md5(file.path(), "./Talvero/"));
  // Counting 64 MiB per iteration lets the report show a throughput in bytes per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file_size));
}
BENCHMARK(md5_of_a_64_mib_file)->Unit(benchmark::kMillisecond);

}  // namespace
