#pragma once
// A fresh folder on the real file system for one test, removed with everything in it
// when the test ends; and small helpers to put bytes into files and read them back.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace valnor::testing {

class Temporary_folder {
public:
  // Inside the system's temporary folder, or inside the given one.
  Temporary_folder();
  explicit Temporary_folder(const std::filesystem::path& parent);
  ~Temporary_folder();
  Temporary_folder(const Temporary_folder&) = delete;
  Temporary_folder& operator=(const Temporary_folder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);
// The names of what a folder holds, so a test sees a file left behind.
std::set<std::string> names_in(const std::filesystem::path& folder);

}  // namespace valnor::testing
