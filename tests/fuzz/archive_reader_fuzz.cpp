// Arbitrary bytes as a backup archive. Each input is written into a scratch folder of this
// process's own and unpacked into a fresh folder below it; a member that reaches anything in
// the scratch folder besides the destination stops the run as a finding, as does every crash
// and sanitizer report.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "talvero_engine/backup/tar_unpack.h"

namespace {

namespace fs = std::filesystem;

class Scratch_folder {
public:
  Scratch_folder() {
    std::string pattern = (fs::temp_directory_path() / "talvero-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~Scratch_folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

const Scratch_folder& scratch() {
  static const Scratch_folder folder;
  return folder;
}

// The scratch folder holds the archive and "ud/dest" only; "ud" stays empty apart from
// "dest", so a member that climbed one or two levels shows.
bool only_expected_entries(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "arkiv.talbak" && name != "ud") return false;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(folder / "ud"))
    if (entry.path().filename() != "dest") return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = scratch().path();
  const fs::path archive = folder / "arkiv.talbak";
  const fs::path destination = folder / "ud" / "dest";
  {
    std::ofstream file(archive, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  fs::create_directories(destination);
  try {
    valnor::tar::unpack(destination, archive);
  } catch (const std::runtime_error&) {
    // A refused archive is the expected outcome for most inputs.
  }
  if (!only_expected_entries(folder)) {
    std::cerr << "archive_reader_fuzz: a member was written outside the destination\n";
    std::abort();
  }
  fs::remove_all(folder / "ud");
  return 0;
}
