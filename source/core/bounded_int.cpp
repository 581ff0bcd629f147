/*
 * Reads the leading signed integer of a text the way the C library does, and writes an int64 as
 * decimal text. Both go through std::from_chars and std::to_chars, so neither depends on the
 * global locale.
 */
#include "core/bounded_int.h"

#include <array>
#include <charconv>
#include <system_error>

namespace valnor::detail {

namespace {

bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::int64_t> read_leading_integer(std::string_view text) noexcept {
  const char* position = text.data();
  const char* const end = text.data() + text.size();
  while (position != end && is_c_space(*position))
    ++position;
  // from_chars takes a '-' itself but no '+', and a sign must be followed directly by a digit
  // ("+-5" is no number).
  const char* digits = position;
  if (digits != end && (*digits == '+' || *digits == '-'))
    ++digits;
  if (digits == end || !is_digit(*digits))
    return std::nullopt;
  // from_chars takes a '-' but not a '+', so a minus is handed over with the digits and a plus is
  // stepped past: "-7" is parsed from '-', "+7" from '7'.
  const char* const start = *position == '-' ? position : digits;
  std::int64_t number = 0;
  const std::from_chars_result result = std::from_chars(start, end, number, 10);
  if (result.ec != std::errc())
    return std::nullopt;
  return number;
}

std::string decimal_text(std::int64_t value) {
  // 24 bytes hold the longest int64 text, "-9223372036854775808", which is 20 characters, so
  // to_chars cannot run out of room.
  std::array<char, 24> buffer;
  const std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace valnor::detail
