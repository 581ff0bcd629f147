#include "platform/plain_input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/file_error_reason.h"

namespace valnor::platform {

Plain_input_file::Plain_input_file(const std::filesystem::path& path, Link link) {
  // O_NONBLOCK keeps a FIFO that sits where a file was expected from blocking the open; it is
  // refused below anyway, and it changes nothing for a regular file.
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (link == Link::refused ? O_NOFOLLOW : 0));
  if (descriptor_ < 0) throw std::system_error(errno, std::system_category(), path.string());
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
    const std::error_code error = S_ISREG(status.st_mode) ? std::error_code(errno, std::system_category())
                                  : S_ISDIR(status.st_mode) ? std::error_code(EISDIR, std::system_category())
                                                            : not_a_regular_file();
    ::close(descriptor_);
    throw std::system_error(error, path.string());
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
}

Plain_input_file::~Plain_input_file() {
  ::close(descriptor_);
}

std::size_t Plain_input_file::read(std::span<char> bytes) {
  for (;;) {
    const ssize_t count = ::read(descriptor_, bytes.data(), bytes.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) throw std::system_error(errno, std::system_category(), "read");
  }
}

std::ifstream Plain_input_file::stream() const {
  // The descriptor's own entry names the very file that was opened and checked, not whatever
  // its name leads to now.
  errno = 0;
  std::ifstream result("/proc/self/fd/" + std::to_string(descriptor_), std::ios::binary);
  // The stream's own open need not leave errno set.
  if (!result.is_open()) throw std::system_error(errno != 0 ? errno : EIO, std::system_category(), "stream");
  return result;
}

std::ifstream open_plain_input_stream(const std::filesystem::path& path, Plain_input_file::Link link) {
  return Plain_input_file(path, link).stream();
}

}  // namespace valnor::platform
