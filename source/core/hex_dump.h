#pragma once
// Bytes as text lines of hexadecimal and printable characters, for showing differing data.

#include <cstddef>
#include <string>

namespace valnor {

// Lines of 16 bytes joined by "\n": per byte " " and two lower-case hex digits, three blanks
// for each byte the line lacks, then " '" the bytes as characters "'" (printable ASCII as
// itself, anything else as "."). No line end after the last line; "" for no bytes.
std::string hex_dump(const void* bytes, std::size_t count);

}  // namespace valnor
