#pragma once
// Reads a window of a file into memory and tests byte patterns at a current position.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

namespace valnor {

class Buffer {
public:
  // Opens the file; throws std::runtime_error in Danish, with the system's reason, when it
  // cannot be opened or is no regular file.
  explicit Buffer(const std::filesystem::path& path);

  // Makes offset the current position, reading a new window when it lies outside this one
  // (the window's end itself is inside).
  bool seek(std::int64_t offset);

  // Reloads the window from offset, at least 2048 bytes wide; true when `minimum` bytes came.
  // Throws std::runtime_error in Danish on a read error.
  bool fill(std::int64_t offset, std::size_t minimum);

  // Throws std::range_error unless the index lies inside the window.
  void bounds_check(std::int64_t index) const;

  // When the bytes at the current position are these, moves past them and answers true.
  bool skip_if_match(const std::array<std::uint8_t, 2>& bytes);
  bool skip_if_match(const std::array<std::uint8_t, 4>& bytes);

  // Signature tests at the start of the file.
  bool is_pdf();
  bool is_jpg();
  bool is_tiff();
  bool is_png();
  bool is_webp();

private:
  // Makes sure `count` bytes from the current position are in the window.
  bool make_available(std::size_t count);
  bool skip_if_match_bytes(std::span<const std::uint8_t> bytes);

  std::filesystem::path path_;
  std::ifstream stream_;
  std::vector<std::uint8_t> window_;
  std::int64_t window_start_ = 0;
  std::int32_t position_ = 0;
};

}  // namespace valnor
