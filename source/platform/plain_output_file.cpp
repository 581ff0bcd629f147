/*
 * Owns one descriptor for writing. close() releases it and reports its error, and the destructor
 * closes it silently. A moved-from or closed object holds -1, which write refuses with EBADF.
 */
#include "platform/plain_output_file.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/file_calls.h"

namespace valnor::platform {

Plain_output_file::Plain_output_file(Plain_output_file&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

Plain_output_file::~Plain_output_file() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void Plain_output_file::write(std::string_view bytes) {
  if (descriptor_ < 0) throw std::system_error(EBADF, std::system_category(), "write");
  // A write may take fewer bytes than asked, so the rest is sent from where it stopped; EINTR
  // repeats the same call.
  while (!bytes.empty()) {
    const ssize_t written = file_calls().write(descriptor_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::system_category(), "write");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void Plain_output_file::close() {
  // Linux releases the descriptor even when close fails, so it is never closed twice.
  if (descriptor_ >= 0 && ::close(std::exchange(descriptor_, -1)) != 0)
    throw std::system_error(errno, std::system_category(), "close");
}

}  // namespace valnor::platform
