#pragma once
// Reading one regular file through a descriptor that never passed through a symbolic link.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace valnor::platform {

class Plain_input_file {
public:
  // Throws std::system_error when the file cannot be opened, when its own name is a symbolic
  // link (ELOOP), or when it is no regular file (EINVAL): a pipe or a device would never end.
  explicit Plain_input_file(const std::filesystem::path& path);
  ~Plain_input_file();
  Plain_input_file(const Plain_input_file&) = delete;
  Plain_input_file& operator=(const Plain_input_file&) = delete;

  // The size when the file was opened; it may change while the file is read.
  std::uint64_t size() const noexcept { return size_; }

  // Reads up to bytes.size() bytes; 0 means end of file. Throws std::system_error on a read error.
  std::size_t read(std::span<char> bytes);

private:
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace valnor::platform
