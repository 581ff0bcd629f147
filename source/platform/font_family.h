#pragma once
// The font family that the system's font configuration chooses for a generic name.

#include <optional>
#include <string>

namespace valnor::platform {

// The family fontconfig matches for the pattern ("sans-serif", "monospace" …), after the
// user's and the system's substitution rules; nothing when no font matches or fontconfig
// cannot be initialised.
std::optional<std::string> matching_font_family(const std::string& pattern);

}  // namespace valnor::platform
