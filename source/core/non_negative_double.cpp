#include "core/non_negative_double.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace valnor {

namespace {

constexpr double unset_value = -1.0;

// Typed and stored texts may carry stray control characters and surrounding blanks.
std::string cleaned(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F)
      result += c;
  }
  const std::size_t first = result.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  const std::size_t last = result.find_last_not_of(" \t");
  return result.substr(first, last - first + 1);
}

bool is_plain_decimal(std::string_view text) {
  std::size_t digits = 0;
  std::size_t points = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++points;
    else
      return false;
  }
  return digits > 0 && points <= 1;
}

}  // namespace

// Adding 0.0 turns -0.0 into 0.0, which would otherwise be written "-0".
non_negative_double::non_negative_double(double value) noexcept
    : value_(std::isfinite(value) && value >= 0.0 ? value + 0.0 : unset_value) {}

non_negative_double::non_negative_double(std::string_view text) noexcept {
  try {
    std::string decimal = cleaned(text);
    std::replace(decimal.begin(), decimal.end(), ',', '.');
    if (!is_plain_decimal(decimal))
      return;
    double number = 0.0;
    const char* const end = decimal.data() + decimal.size();
    const std::from_chars_result result = std::from_chars(decimal.data(), end, number, std::chars_format::fixed);
    if (result.ec == std::errc() && result.ptr == end && std::isfinite(number))
      value_ = number;
  } catch (const std::exception&) {
    // Only allocation can fail here; the quantity stays unset.
  }
}

std::string non_negative_double::to_text() const {
  if (!is_valid())
    return {};
  // The longest fixed form of a finite double (the smallest subnormal) has about 330 characters.
  std::array<char, 400> buffer;
  const std::to_chars_result result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value_, std::chars_format::fixed);
  std::string text(buffer.data(), result.ptr);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::ostream& operator<<(std::ostream& stream, const non_negative_double& quantity) {
  return stream << quantity.to_text();
}

}  // namespace valnor
