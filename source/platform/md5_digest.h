#pragma once
// MD5 computed by the system's cryptographic library, behind an interface free of its headers.

#include <array>
#include <cstddef>
#include <memory>

namespace valnor::platform {

// One MD5 computation: bytes go in through update, the 16 digest bytes come out once.
class Md5_digest {
public:
  using Bytes = std::array<unsigned char, 16>;

  // Throws std::runtime_error when the library cannot provide MD5 (a FIPS-only setup).
  Md5_digest();
  ~Md5_digest();
  Md5_digest(Md5_digest&&) noexcept;
  Md5_digest& operator=(Md5_digest&&) noexcept;

  void update(const void* data, std::size_t count);

  // Produces the digest and wipes the working state; the object takes no more bytes.
  Bytes finish();

private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace valnor::platform
