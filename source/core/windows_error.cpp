#include "core/windows_error.h"

#include "platform/system_message.h"

#include <array>
#include <charconv>

namespace valnor {

namespace {

std::string lower_case_hex(int code) {
  // As an unsigned word, like the error codes it stands for: never a minus sign.
  std::array<char, 16> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<unsigned>(code), 16);
  return std::string(digits.data(), result.ptr);
}

}  // namespace

Windows_error::Windows_error(int code) : code_(code) {
  if (code == 0) return;
  text_ = "Windows error code " + lower_case_hex(code) + "H";
  if (const auto message = platform::system_message(code)) text_ += ": " + *message;
}

std::ostream& operator<<(std::ostream& stream, const Windows_error& error) { return stream << error.text(); }

}  // namespace valnor
