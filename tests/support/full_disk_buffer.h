#pragma once
// An output stream buffer that stands in for a full disk, for tests of writers that must
// notice a write that did not reach the file.

#include <algorithm>
#include <cstddef>
#include <streambuf>

namespace valnor::testing {

// Accepts a fixed number of bytes, then refuses every further one.
class Full_disk_buffer : public std::streambuf {
public:
  explicit Full_disk_buffer(std::size_t room) : room_(room) {}

protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (used_ == room_) return traits_type::eof();
    ++used_;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize count) override {
    const auto taken = std::min<std::streamsize>(count, static_cast<std::streamsize>(room_ - used_));
    used_ += static_cast<std::size_t>(taken);
    return taken;
  }

private:
  std::size_t room_;
  std::size_t used_ = 0;
};

}  // namespace valnor::testing
