// Opening a book and computing every account's balance, as a whole process: the time from
// start to exit, and the peak memory above what the process held before it opened the book,
// for books of 2,000 to 400,000 journal entries. Each run of the open is paired with a run of
// `md5sum` on the same "posteringer.csv", whose ratio tells how far the load is from merely
// reading the file once; machines differ, ratios much less.
//
// The books are made through the engine's own API (a journal built with Journal::add and
// written with write_journal_file) in a temporary data folder removed at exit, or, with
// --books_folder=<folder>, in that folder, where they are kept and used again. The child
// process is this program itself: --open_book=<data folder> --book=<name> opens the one book,
// adds up every balance and prints its memory before the open; whole-process timers can run
// it that way too.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/uuid_text.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/book_file_names.h"

extern char** environ;

namespace {

using namespace valnor;
namespace fs = std::filesystem;

const Simple_date first_day(2024, 1, 1);
const Simple_date last_day(2024, 12, 31);

constexpr int bank_account = 5310;
constexpr int debtor_account = 5220;
constexpr int vat_account = 6010;

// Twenty groups of a heading, eighteen income or expense accounts and their sum; then the
// balance accounts: debtors ("&deb"), the bank and VAT.
Chart_of_accounts bench_chart() {
  Chart_of_accounts chart;
  const auto add = [&](int number, const std::string& name, Account_type type, const std::string& shortcut = "",
                       int sum_from = 0) {
    chart.add_account(Account_description(Account_number(number), name, type, shortcut, "",
                                          sum_from ? Account_number(sum_from) : Account_number(), false,
                                          Erst_account_number()));
  };
  for (int group = 0; group < 20; ++group) {
    const int base = 1000 + 100 * group;
    const bool income = group < 4;
    add(base, "Gruppe " + std::to_string(group), Account_type::text);
    for (int i = 1; i <= 18; ++i)
      add(base + i, (income ? "Salg " : "Udgift ") + std::to_string(base + i),
          income ? Account_type::income : Account_type::expense);
    add(base + 99, "Sum gruppe " + std::to_string(group),
        income ? Account_type::income_sum : Account_type::expense_sum, "", base);
  }
  add(5000, "Aktiver", Account_type::text);
  add(debtor_account, "Debitorer", Account_type::asset, "&deb");
  add(bank_account, "Bank", Account_type::asset);
  add(5999, "Sum aktiver", Account_type::asset_sum, "", 5000);
  add(vat_account, "Moms", Account_type::liability);
  return chart;
}

// Texts as users write them, a third with Danish letters.
const char* const texts[] = {"Køb af kontorartikler", "Husleje", "Løn til medarbejder", "Vareindkøb",
                             "Telefon og internet", "Rejse til Århus", "Bilag vedr. indkøb", "Reparation af bil",
                             "Småanskaffelser"};

// About `entries` entries over the year, posted a day at a time as a book that posts its
// daybook every day would have them: two-line expenses and sales against the bank, invoices
// on a debtor (the invoice number as voucher and account), their payments, and now and then
// a comment.
Journal bench_journal(int entries) {
  Journal journal;
  std::vector<Posted_daybook_entry> posted;
  std::mt19937 random(20240101);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> group(0, 19);
  std::uniform_int_distribution<int> member(1, 18);
  std::uniform_int_distribution<std::int64_t> ore(100, 5'000'000);
  int voucher = 0;
  int invoice = 0;
  int paid = 0;
  journal.add_comment("Regnskab oprettet", Transaction_or_invoice_number());
  int made = 1;
  constexpr int days = 366;
  for (int day = 0; day < days; ++day) {
    const Simple_date date = add_days(first_day, day);
    const int until = static_cast<int>(static_cast<long long>(entries) * (day + 1) / days);
    std::vector<Posting> postings;
    while (made < until) {
      const int kind = percent(random);
      const Money amount = Money(static_cast<double>(ore(random)) / 100);
      const std::string text = texts[static_cast<std::size_t>(made) % std::size(texts)];
      if (kind < 60) {
        const Transaction_number number(++voucher);
        const Account_number account(1000 + 100 * group(random) + member(random));
        postings.push_back(Posting{number, date, text, account, amount});
        postings.push_back(Posting{number, date, text, Account_number(bank_account), -amount});
        made += 2;
      } else if (kind < 85 || paid == invoice) {
        const Invoice_number number(++invoice);
        const Money vat = amount * 0.25;
        const std::string invoice_text = "Faktura " + number.to_text();
        postings.push_back(Posting{number, date, invoice_text, number, amount + vat});
        postings.push_back(Posting{number, date, invoice_text, Account_number(1000 + member(random)), -amount});
        postings.push_back(Posting{number, date, invoice_text, Account_number(vat_account), -vat});
        made += 3;
      } else {
        const Transaction_number number(++voucher);
        const Invoice_number settled(++paid);
        const std::string payment_text = "Indbetaling " + settled.to_text();
        postings.push_back(Posting{number, date, payment_text, Account_number(bank_account), amount});
        postings.push_back(Posting{number, date, payment_text, settled, -amount});
        made += 2;
      }
    }
    if (!postings.empty()) journal.add([&](const Journal&) { return postings; }, {}, posted);
    if (day % 30 == 29) {
      journal.add_comment("Ny kunde 'Hansen & Søn'", Transaction_or_invoice_number());
      ++made;
    }
  }
  return journal;
}

std::string book_name(int entries) { return "Bog med " + std::to_string(entries) + " poster"; }

// The data folder that holds one book of each size, made the first time it is asked for.
class Bench_books {
public:
  explicit Bench_books(std::optional<fs::path> kept)
      : folder_(kept ? *kept : fs::temp_directory_path() / ("talvero-open-bench-" + new_uuid_text())),
        remove_(!kept) {
    fs::create_directories(folder_);
    user_files_.emplace(folder_);
  }

  ~Bench_books() {
    user_files_.reset();
    std::error_code ignored;
    if (remove_) fs::remove_all(folder_, ignored);
  }

  const fs::path& folder() const { return folder_; }

  fs::path journal_file(int entries) {
    const std::string name = book_name(entries);
    if (!user_files_->book_exists(name)) {
      Debtor_settings debtors{true, Account_number(debtor_account), Invoice_number(1)};
      Book created(&*user_files_, &backup_settings_, &temporary_settings_, name, first_day, last_day, bench_chart(),
                   Vat_codes(), {}, Customer_register(), {}, Invoice_list(), debtors, Company_information());
      write_journal_file(created.folder() / journal_file_name, bench_journal(entries));
    }
    return user_files_->open_book(name).get_folder() / journal_file_name;
  }

private:
  fs::path folder_;
  bool remove_;
  std::optional<Talvero_user_files> user_files_;
  Backup_settings backup_settings_;
  Temporary_settings temporary_settings_;
};

std::optional<fs::path> kept_books_folder;

Bench_books& bench_books() {
  static Bench_books books(kept_books_folder);
  return books;
}

struct Child_run {
  double seconds = 0;
  // What it printed on its standard output.
  std::string output;
};

// Starts the program with the arguments, waits for it and reads what it printed.
Child_run run_child(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  Child_run run;
  if (spawned != 0) {
    close(pipe_ends[0]);
    throw std::system_error(spawned, std::generic_category(), arguments[0]);
  }
  char buffer[4096];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0) run.output.append(buffer, static_cast<std::size_t>(got));
    else if (errno != EINTR) break;
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(arguments[0] + " failed: " + run.output);
  return run;
}

fs::path own_program() { return fs::read_symlink("/proc/self/exe"); }

// The open of the book and every balance in a process of its own, paired run by run with
// md5sum of the same journal file.
void open_book_and_every_balance(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const fs::path journal = bench_books().journal_file(entries);
  const std::vector<std::string> open = {own_program().string(), "--open_book=" + bench_books().folder().string(),
                                         "--book=" + book_name(entries)};
  const std::vector<std::string> md5sum = {"md5sum", journal.string()};
  double open_seconds = 0;
  double md5sum_seconds = 0;
  long most_above_start = 0;
  for (auto _ : state) {
    const Child_run run = run_child(open);
    const Child_run digest = run_child(md5sum);
    state.SetIterationTime(run.seconds);
    open_seconds += run.seconds;
    md5sum_seconds += digest.seconds;
    std::istringstream printed(run.output);
    long before = 0;
    long peak = 0;
    printed >> before >> peak;
    most_above_start = std::max(most_above_start, peak - before);
  }
  state.counters["entries"] = entries;
  state.counters["md5sum_ms"] = 1000 * md5sum_seconds / static_cast<double>(state.iterations());
  state.counters["ratio_to_md5sum"] = open_seconds / md5sum_seconds;
  state.counters["peak_MiB"] = static_cast<double>(most_above_start) / (1024 * 1024);
  state.counters["bytes_per_entry"] = static_cast<double>(most_above_start) / entries;
}
BENCHMARK(open_book_and_every_balance)
    ->Arg(2'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

// A figure of this process's memory, "VmRSS:" (now) or "VmHWM:" (the peak so far), in bytes.
long memory_bytes(std::string_view key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key)) return std::stol(line.substr(key.size())) * 1024;
  throw std::runtime_error("no " + std::string(key) + " in /proc/self/status");
}

// The child: opens the book, adds up the balance of every account of its chart, and prints
// the memory it held before the open and its peak.
int open_book(const fs::path& data_folder, const std::string& name) {
  const long before = memory_bytes("VmRSS:");
  Talvero_user_files user_files(data_folder);
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  const Book book(&user_files, &backup_settings, &temporary_settings, name);
  Money total(0);
  for (const auto& [number, account] : book.chart_of_accounts().account_descriptions())
    total += book.get_balance(Account_or_invoice_number(number));
  benchmark::DoNotOptimize(total);
  std::cout << before << ' ' << memory_bytes("VmHWM:") << '\n';
  return 0;
}

// Takes this program's own arguments out before the benchmark library sees them.
std::optional<std::string> take_argument(int& argc, char** argv, std::string_view flag) {
  std::optional<std::string> value;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(flag)) value = std::string(argument.substr(flag.size()));
    else argv[kept++] = argv[i];
  }
  argc = kept;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> open = take_argument(argc, argv, "--open_book=");
  const std::optional<std::string> name = take_argument(argc, argv, "--book=");
  if (const std::optional<std::string> kept = take_argument(argc, argv, "--books_folder=")) kept_books_folder = *kept;
  if (open) {
    try {
      return open_book(*open, name.value_or(""));
    } catch (const std::exception& error) {
      std::cout << error.what() << '\n';
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
