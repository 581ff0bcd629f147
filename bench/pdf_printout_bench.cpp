// A printout of 1,000 landscape pages of 132-character lines written as PDF: our text printer
// and PDF writer, side by side with CUPS's own text-to-PDF filter (texttopdf from
// cups-filters) on the same text.
//
//   build/release/bin/pdf_printout_bench

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "printing/pdf_driver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int pages = 1000;
constexpr int lines_per_page = 44;  // a landscape page of 132 characters
constexpr const char* texttopdf = "/usr/lib/cups/filter/texttopdf";

// Lines as a ledger printout has them: dates, numbers, Danish text, amounts; each exactly 132
// characters wide.
const std::string& printout_text() {
  static const std::string text = [] {
    std::string all;
    for (int line = 0; line < pages * lines_per_page; ++line) {
      std::string row = "2024-03-" + std::to_string(10 + line % 20) + "  " + std::to_string(100000 + line) +
                        "  Køb af værktøj og materialer til tømrerarbejde, Ærøskøbing  1.234,50  -98.765,43  ";
      while (row.size() < 200) row += "æøå ÆØÅ (moms) € ";
      std::string cut;
      int characters = 0;
      for (const char c : row) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && characters++ == 132) break;
        cut += c;
      }
      all += cut + "\n";
    }
    return all;
  }();
  return text;
}

struct Scratch_folder {
  fs::path path = fs::temp_directory_path() / ("talvero-bench-" + std::to_string(getpid()));
  Scratch_folder() { fs::create_directories(path); }
  ~Scratch_folder() { fs::remove_all(path); }
};

void set_counters(benchmark::State& state, const fs::path& pdf) {
  state.counters["pages"] = pages;
  state.counters["MiB"] = static_cast<double>(fs::file_size(pdf)) / (1 << 20);
}

void our_pdf_printer(benchmark::State& state) {
  const Scratch_folder folder;
  const fs::path pdf = folder.path / "udskrift.pdf";
  const std::string& text = printout_text();
  for (auto _ : state) {
    auto printer = valnor::make_pdf_text_printer({132, false}, pdf);
    printer->write(text.data(), static_cast<std::streamsize>(text.size()));
    printer->finish();
  }
  set_counters(state, pdf);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The whole benchmark process, the printout's 8 MiB of text included; the writer itself keeps
  // only the cross-reference entries.
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// texttopdf reads the text file and writes the PDF to its standard output; the options give
// 132 characters and 44 lines on a landscape page, so it too makes 1,000 pages.
void cups_texttopdf(benchmark::State& state) {
  if (!fs::exists(texttopdf)) {
    state.SkipWithError("texttopdf mangler: apt-get install cups-filters");
    return;
  }
  const Scratch_folder folder;
  const fs::path input = folder.path / "udskrift.txt";
  const fs::path pdf = folder.path / "udskrift.pdf";
  std::ofstream(input, std::ios::binary) << printout_text();
  std::vector<std::string> arguments = {texttopdf, "1", "bench", "udskrift", "1", "landscape cpi=13 lpi=5.5",
                                        input.string()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"CHARSET=utf-8"};
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, pdf.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, texttopdf, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("texttopdf fejlede");
      return;
    }
  }
  set_counters(state, pdf);
}

}  // namespace

BENCHMARK(our_pdf_printer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cups_texttopdf)->Unit(benchmark::kMillisecond)->UseRealTime();
