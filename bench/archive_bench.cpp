// Backup archive throughput in MB/s: writing a folder of voucher files as one archive
// (tar::archive_folder, including the final sync to disk) and unpacking it again
// (tar::unpack); and the same for a book of a data folder, written as the book backup command
// writes it (backup_book, master data stamped) and read back.
//
// The size of the voucher files is an argument: --archive_mib=<n>, 256 by default so a run
// takes seconds. The full run is --archive_mib=1024, a book with 1 GiB of voucher files. Files
// are voucher-sized, 64 KiB to 2 MiB; six times the size must be free in the temporary folder.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/invoice_number.h"
#include "core/simple_date.h"
#include "core/temp_directory.h"
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/data_folder/book_owner.h"
#include "talvero_engine/backup/book_backup.h"
#include "talvero_engine/backup/tar_archive.h"
#include "talvero_engine/backup/tar_unpack.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/text_constants.h"

namespace {

namespace fs = std::filesystem;
namespace tar = valnor::tar;

const std::string header_text(valnor::backup_header_text);

// Voucher-sized files of random bytes, `bytes` in all; spread over twelve subfolders, or all in
// the folder itself as a book's journal keeps them.
void write_voucher_files(const fs::path& folder, std::uint64_t bytes, bool spread) {
  std::vector<char> block(2 * 1024 * 1024);
  std::uint64_t state = 88172645463325252u;
  for (char& byte : block) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<char>(state);
  }
  for (std::uint64_t written = 0, n = 1; written < bytes; ++n) {
    const fs::path subfolder = spread ? folder / std::to_string(n % 12 + 1) : folder;
    fs::create_directories(subfolder);
    const std::uint64_t size = std::min<std::uint64_t>(bytes - written, 64 * 1024 + (n * 7919 % 31) * 64 * 1024);
    std::ofstream file(subfolder / (std::to_string(n) + "-1-kvittering.pdf"), std::ios::binary);
    file.write(block.data() + n % 4096, static_cast<std::streamsize>(size));
    written += size;
  }
}

class Voucher_folder {
public:
  explicit Voucher_folder(std::uint64_t bytes)
      : root_(fs::temp_directory_path() / ("talvero-archive-bench-" + std::to_string(getpid()))) {
    write_voucher_files(root_ / "bog" / "bilag", bytes, true);
    bytes_ = bytes;
    tar::archive_folder(book(), archive(), nullptr, header_text);
  }
  ~Voucher_folder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Voucher_folder(const Voucher_folder&) = delete;
  Voucher_folder& operator=(const Voucher_folder&) = delete;

  fs::path book() const { return root_ / "bog"; }
  fs::path archive() const { return root_ / "bog.talbak"; }
  fs::path unpacked() const { return root_ / "ud"; }
  std::int64_t bytes() const { return static_cast<std::int64_t>(bytes_); }

private:
  fs::path root_;
  std::uint64_t bytes_ = 0;
};

// A data folder with one book, held open as the book backup command holds it, whose journal
// has the voucher files.
class Data_folder_with_book {
public:
  explicit Data_folder_with_book(std::uint64_t bytes)
      : root_(fs::temp_directory_path() / ("talvero-book-backup-bench-" + std::to_string(getpid()))) {
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "temp");
    valnor::Temp_directory::dir = root_ / "temp";
    user_files_ = std::make_unique<valnor::Talvero_user_files>(root_ / "data");
    owner_ = user_files_->create_book("Butik");
    valnor::write_book_metadata(owner_.metadata_file_path(), false,
                                valnor::Book_metadata("Butik", valnor::Simple_date(2024, 1, 1),
                                                      valnor::Simple_date(2024, 12, 31), "bench", false, false, false,
                                                      valnor::Invoice_number()));
    write_voucher_files(owner_.get_folder() / "bilag", bytes, false);
    owner_.keep = 1;
    bytes_ = bytes;
    valnor::backup_book(owner_, archive(), nullptr, true, {});
  }
  ~Data_folder_with_book() {
    owner_ = valnor::Book_owner();
    user_files_.reset();
    valnor::Temp_directory::dir.clear();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Data_folder_with_book(const Data_folder_with_book&) = delete;
  Data_folder_with_book& operator=(const Data_folder_with_book&) = delete;

  const valnor::Book_owner& owner() const { return owner_; }
  fs::path archive() const { return root_ / "Butik.talbak"; }
  fs::path unpacked() const { return root_ / "ud"; }
  std::int64_t bytes() const { return static_cast<std::int64_t>(bytes_); }

private:
  fs::path root_;
  std::unique_ptr<valnor::Talvero_user_files> user_files_;
  valnor::Book_owner owner_;
  std::uint64_t bytes_ = 0;
};

std::uint64_t folder_bytes = 256ull * 1024 * 1024;

const Voucher_folder& voucher_folder() {
  static const Voucher_folder folder(folder_bytes);
  return folder;
}

// Unpacks the folder's archive into an empty folder; only the unpacking is timed.
template <class Folder>
void unpack_each_time(benchmark::State& state, const Folder& folder) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder.unpacked());
    fs::create_directory(folder.unpacked());
    state.ResumeTiming();
    tar::unpack(folder.unpacked(), folder.archive());
  }
  state.SetBytesProcessed(state.iterations() * folder.bytes());
}

const Data_folder_with_book& data_folder() {
  static const Data_folder_with_book folder(folder_bytes);
  return folder;
}

void write_book_backup(benchmark::State& state) {
  const Data_folder_with_book& folder = data_folder();
  for (auto _ : state) valnor::backup_book(folder.owner(), folder.archive(), nullptr, true, {});
  state.SetBytesProcessed(state.iterations() * folder.bytes());
}

void read_book_backup(benchmark::State& state) { unpack_each_time(state, data_folder()); }

void write_archive(benchmark::State& state) {
  const Voucher_folder& folder = voucher_folder();
  for (auto _ : state) tar::archive_folder(folder.book(), folder.archive(), nullptr, header_text);
  state.SetBytesProcessed(state.iterations() * folder.bytes());
}

void read_archive(benchmark::State& state) { unpack_each_time(state, voucher_folder()); }

// Takes --archive_mib=<n> out of the arguments before the benchmark library sees them.
void take_size_argument(int& argc, char** argv) {
  constexpr std::string_view flag = "--archive_mib=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::uint64_t mib = 0;
    if (argument.substr(0, flag.size()) == flag) {
      const std::string_view digits = argument.substr(flag.size());
      const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), mib);
      if (result.ec == std::errc() && result.ptr == digits.data() + digits.size() && mib > 0) folder_bytes = mib * 1024 * 1024;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
  take_size_argument(argc, argv);
  const std::string size = std::to_string(folder_bytes / (1024 * 1024)) + "_MiB";
  benchmark::RegisterBenchmark(("write_archive/" + size).c_str(), write_archive)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(("read_archive/" + size).c_str(), read_archive)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(("write_book_backup/" + size).c_str(), write_book_backup)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(("read_book_backup/" + size).c_str(), read_book_backup)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
