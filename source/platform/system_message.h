#pragma once
// The operating system's own description of an error number.

#include <optional>
#include <string>

namespace valnor::platform {

// The system's text for the error number, or nothing when the system has no such error.
std::optional<std::string> system_message(int error_number);

}  // namespace valnor::platform
