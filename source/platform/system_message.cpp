#include "platform/system_message.h"

#include <cstring>
#include <system_error>

namespace valnor::platform {

std::optional<std::string> system_message(int error_number) {
  // strerror makes up "Unknown error N" for numbers it does not know; only a known number
  // has a name.
  if (::strerrorname_np(error_number) == nullptr) return std::nullopt;
  return std::system_category().message(error_number);
}

}  // namespace valnor::platform
