#pragma once
// Reading one regular file through a descriptor, with its own name never a symbolic link unless
// the caller allows one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace valnor::platform {

class Plain_input_file {
public:
  // A link in the file's own name: refused where the name comes from a folder that must not
  // lead elsewhere, followed where the user chose the file.
  enum class Link { refused, followed };

  // Throws std::system_error when the file cannot be opened, when its own name is a symbolic
  // link that is refused (ELOOP), or when it is no regular file (EINVAL): a pipe or a device
  // would never end.
  explicit Plain_input_file(const std::filesystem::path& path, Link link = Link::refused);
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
