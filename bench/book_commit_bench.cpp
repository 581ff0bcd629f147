// Checking and posting a daybook of 1,000 lines with 200 voucher files into a book whose
// journal already holds 100,000 entries: the journal is written whole by each save, so a
// posting must save it a fixed number of times, not once per voucher file. The counters
// give the syncs (of files and folders) that one posting makes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "large_journal.h"
#include "core/uuid_text.h"
#include "platform/file_calls.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

namespace {

using namespace valnor;

constexpr int account_count = 500;
constexpr int first_account = 1000;
constexpr int journal_transactions = 50'000;  // two entries each
constexpr int daybook_lines = 1'000;          // one transaction each, against the bank
constexpr int voucher_files = 200;

const Simple_date first_day(2024, 1, 1);
const Simple_date last_day(2024, 12, 31);

// Accounts of every regular type: 1000 + 4k is income, + 1 expense, + 2 asset, + 3 liability.
Chart_of_accounts bench_chart() {
  Chart_of_accounts chart;
  for (int i = 0; i < account_count; ++i)
    chart.add_account(Account_description(Account_number(first_account + i), "Konto " + std::to_string(i),
                                          static_cast<Account_type>(i % 4), "", "", Account_number(), false,
                                          Erst_account_number()));
  return chart;
}

// 100,000 entries: expenses paid from the bank.
Journal large_journal() {
  return bench::large_journal(
      first_day, [](int transaction) { return Account_number(first_account + 1 + 4 * (transaction % 100)); },
      Account_number(first_account + 2));
}

// A data folder with one book holding the large journal, removed at exit.
class Bench_book {
public:
  Bench_book() : folder_(std::filesystem::temp_directory_path() / ("talvero-commit-bench-" + new_uuid_text())) {
    std::filesystem::create_directories(folder_ / "ind");
    std::filesystem::create_directories(folder_ / "data");
    user_files_.emplace(folder_ / "data");
    {
      Book created(&*user_files_, &backup_settings_, &temporary_settings_, "Bench", first_day, last_day,
                   bench_chart(), Vat_codes(), {}, Customer_register(), {}, Invoice_list(), Debtor_settings(),
                   Company_information());
      write_journal_file(created.folder() / "posteringer.csv", large_journal());
    }
    // Every voucher is older than the age limit.
    temporary_settings_.allow_old_vouchers = true;
    book_ = Book(&*user_files_, &backup_settings_, &temporary_settings_, std::string("Bench"));
    for (int i = 0; i < voucher_files; ++i) {
      const std::filesystem::path source = folder_ / "ind" / ("kvittering " + std::to_string(i) + ".pdf");
      std::ofstream(source, std::ios::binary) << "%PDF-1.4\n% bilag " << i << "\n";
      sources_.push_back(source);
    }
  }

  ~Bench_book() {
    book_ = Book();
    user_files_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  Book& book() { return book_; }

  // The next daybook: numbers after all those posted so far, dated in the second half of the
  // year, each expense paid from the bank; the first 200 transactions get a voucher file each.
  std::vector<Daybook_entry> next_daybook() {
    std::vector<Daybook_entry> lines;
    for (int i = 0; i < daybook_lines; ++i) {
      const std::string voucher = std::to_string(++last_number_);
      lines.push_back(Daybook_entry{voucher, "1/9 2024", "Indkøb " + voucher,
                                    std::to_string(first_account + 1 + 4 * (i % 100)), "", "125,50", "",
                                    std::to_string(first_account + 2)});
      if (i < voucher_files)
        book_.add_daybook_voucher(Transaction_or_invoice_number(Transaction_number(last_number_)), sources_[i]);
    }
    return lines;
  }

private:
  std::filesystem::path folder_;
  std::optional<Talvero_user_files> user_files_;
  Backup_settings backup_settings_;
  Temporary_settings temporary_settings_;
  Book book_;
  std::vector<std::filesystem::path> sources_;
  int last_number_ = journal_transactions;
};

// The real calls, counting the syncs.
class Counted_syncs : public platform::File_calls {
public:
  int sync(int descriptor) override {
    ++count;
    return File_calls::sync(descriptor);
  }
  long count = 0;
};

void check_and_commit_daybook(benchmark::State& state) {
  Bench_book bench;
  Book& book = bench.book();
  Counted_syncs syncs;
  const platform::Scoped_file_calls counting(syncs);
  long postings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<Daybook_entry> lines = bench.next_daybook();
    state.ResumeTiming();

    std::ostringstream warnings;
    benchmark::DoNotOptimize(book.check_daybook(lines, &warnings));
    bool committed = false;
    Daybook_voucher_set moved;
    book.commit_daybook_and_vouchers(lines, book.daybook_vouchers(), committed, moved);
    if (!committed || moved.size() != voucher_files) state.SkipWithError("the daybook was not posted whole");
    ++postings;
  }
  state.counters["journal_entries"] = static_cast<double>(book.journal().entry_count());
  // Adding the voucher files between postings syncs too; what one posting syncs is measured alone.
  state.counters["syncs_per_posting"] = 0;
  if (postings > 0) {
    const std::vector<Daybook_entry> lines = bench.next_daybook();
    syncs.count = 0;
    bool committed = false;
    Daybook_voucher_set moved;
    book.commit_daybook_and_vouchers(lines, book.daybook_vouchers(), committed, moved);
    state.counters["syncs_per_posting"] = static_cast<double>(syncs.count);
  }
}
BENCHMARK(check_and_commit_daybook)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
