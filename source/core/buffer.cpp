#include "core/buffer.h"

#include "core/message_builder.h"
#include "platform/file_error_reason.h"
#include "platform/plain_input_file.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace valnor {

namespace {

constexpr std::size_t window_size = 2048;

using Two_bytes = std::array<std::uint8_t, 2>;
using Four_bytes = std::array<std::uint8_t, 4>;

}  // namespace

Buffer::Buffer(const std::filesystem::path& path) : path_(path) {
  // The file may be one the user chose: a named pipe there is refused at once, never waited on.
  try {
    stream_ = platform::open_plain_input_stream(path, platform::Plain_input_file::Link::followed);
  } catch (const std::system_error& error) {
    throw std::runtime_error(platform::with_file_error_reason(
        Message_builder() << "Filen \"" << path.string() << "\" kunne ikke åbnes til læsning", error.code(),
        platform::File_operation::reading));
  }
}

bool Buffer::seek(std::int64_t offset) {
  if (window_start_ <= offset && offset <= window_start_ + static_cast<std::int64_t>(window_.size())) {
    position_ = static_cast<std::int32_t>(offset - window_start_);
    return true;
  }
  return fill(offset, 0);
}

bool Buffer::fill(std::int64_t offset, std::size_t minimum) {
  window_start_ = offset;
  position_ = 0;
  // An empty window until bytes have really been read: a window left at its full size by a
  // failed reload would let the tests read zeros that are not in the file.
  window_.clear();
  // A stream that already met the end of the file stays failed; the file is no longer anyway.
  stream_.seekg(offset);
  if (!stream_) return false;

  window_.resize(std::max(minimum, window_size));
  stream_.read(reinterpret_cast<char*>(window_.data()), static_cast<std::streamsize>(window_.size()));
  if (stream_.bad())
    throw std::runtime_error(Message_builder() << "Fejl ved læsning af filen \"" << path_.string() << "\"");
  window_.resize(static_cast<std::size_t>(stream_.gcount()));
  return window_.size() >= minimum;
}

void Buffer::bounds_check(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(window_.size())) throw std::range_error("Buffer::bounds_check");
}

bool Buffer::skip_if_match(const std::array<std::uint8_t, 2>& bytes) { return skip_if_match_bytes(bytes); }

bool Buffer::skip_if_match(const std::array<std::uint8_t, 4>& bytes) { return skip_if_match_bytes(bytes); }

bool Buffer::skip_if_match_bytes(std::span<const std::uint8_t> bytes) {
  bounds_check(static_cast<std::int64_t>(position_) + static_cast<std::int64_t>(bytes.size()) - 1);
  if (!std::equal(bytes.begin(), bytes.end(), window_.begin() + position_)) return false;
  position_ += static_cast<std::int32_t>(bytes.size());
  return true;
}

bool Buffer::make_available(std::size_t count) {
  if (static_cast<std::size_t>(position_) + count <= window_.size()) return true;
  return fill(window_start_ + position_, count);
}

// Each test asks for as many bytes as its format's smallest meaningful start, so a file too
// short to be of a type is simply not of it.

bool Buffer::is_pdf() {
  static constexpr std::array<std::uint8_t, 5> signature{'%', 'P', 'D', 'F', '-'};
  return seek(0) && make_available(5) && skip_if_match_bytes(signature);
}

bool Buffer::is_jpg() { return seek(0) && make_available(8) && skip_if_match(Two_bytes{0xFF, 0xD8}); }

bool Buffer::is_tiff() {
  return seek(0) && make_available(8) && (skip_if_match(Four_bytes{'M', 'M', 0x00, 0x2A}) || skip_if_match(Four_bytes{'I', 'I', 0x2A, 0x00}));
}

bool Buffer::is_png() {
  static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return seek(0) && make_available(8) && skip_if_match_bytes(signature);
}

bool Buffer::is_webp() {
  // "RIFF", the four-byte chunk size, which says nothing about the type, then "WEBP".
  if (!(seek(0) && make_available(20) && skip_if_match(Four_bytes{'R', 'I', 'F', 'F'}))) return false;
  position_ += 4;
  return skip_if_match(Four_bytes{'W', 'E', 'B', 'P'});
}

}  // namespace valnor
