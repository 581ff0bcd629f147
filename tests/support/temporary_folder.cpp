/*
 * Creates a uniquely named folder with mkdtemp, in the system temporary folder unless a parent is
 * given, and removes it with everything in it on destruction. The free functions write, read and
 * list files for tests.
 */
#include "support/temporary_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace valnor::testing {

Temporary_folder::Temporary_folder() : Temporary_folder(std::filesystem::temp_directory_path()) {}

Temporary_folder::Temporary_folder(const std::filesystem::path& parent) {
  // mkdtemp replaces the six trailing X's in place, so the pattern must be a writable std::string,
  // and path_ is taken from it only after the call succeeds.
  std::string pattern = (parent / "talvero-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

Temporary_folder::~Temporary_folder() {
  std::error_code ignored;
  // Owner rights are added back first, so a test that closed the folder does not stop remove_all.
  // The error_code overloads keep both calls from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream failed, and the write then does nothing, so this one check
  // reports open and write failures alike.
  if (!file.flush()) throw std::runtime_error("could not write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("could not open " + path.string());
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  // A std::set keeps the names sorted and unique, so a test can compare against a literal set.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace valnor::testing
