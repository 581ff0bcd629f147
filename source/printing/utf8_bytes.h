#pragma once
// The byte classes of UTF-8 that the printers need to count characters in a stream of bytes
// that may arrive broken.

namespace valnor::detail {

inline bool is_continuation_byte(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The continuation bytes that complete a character started by the lead byte; 0 for a byte
// that starts no multibyte character.
inline int continuation_bytes_after(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return 0;
}

}  // namespace valnor::detail
