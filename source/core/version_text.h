#pragma once
// The program's name, version and platform as the user and the book files see them.

#include <string>
#include <string_view>

namespace valnor {

inline constexpr std::string_view product_name = "Talvero";

// Also written into every book's master data and index.
inline constexpr std::string_view program_version = "1.0.0.0 t1";

// "Linux 64bit".
std::string platform_name();

// "Talvero version 1.0.0.0 t1, Linux 64bit" and a line feed.
std::string version_text();

}  // namespace valnor
