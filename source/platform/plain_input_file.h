#pragma once
// Reading one regular file through a descriptor, with its own name never a symbolic link unless
// the caller allows one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace valnor::platform {

class Plain_input_file {
public:
  // A link in the file's own name: refused where the name comes from a folder that must not
  // lead elsewhere, followed where the user chose the file.
  enum class Link { refused, followed };

  // Throws std::system_error when the file cannot be opened, when its own name is a symbolic
  // link that is refused (ELOOP), when it is a folder (EISDIR), or when it is no regular file
  // (not_a_regular_file()): a pipe or a device would never end. Nothing here waits: a named
  // pipe with no writer is refused at once.
  explicit Plain_input_file(const std::filesystem::path& path, Link link = Link::refused);
  ~Plain_input_file();
  Plain_input_file(const Plain_input_file&) = delete;
  Plain_input_file& operator=(const Plain_input_file&) = delete;

  // The size when the file was opened; it may change while the file is read.
  std::uint64_t size() const noexcept { return size_; }

  // Reads up to bytes.size() bytes; 0 means end of file. Throws std::system_error on a read error.
  std::size_t read(std::span<char> bytes);

  // A stream of its own on the same open file, for readers that want a seekable std::istream;
  // the file stays what was checked, even when its name is taken by another meanwhile.
  std::ifstream stream() const;

private:
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
};

// Opens a file to be read as a stream, refused as Plain_input_file refuses it.
std::ifstream open_plain_input_stream(const std::filesystem::path& path,
                                      Plain_input_file::Link link = Plain_input_file::Link::refused);

}  // namespace valnor::platform
