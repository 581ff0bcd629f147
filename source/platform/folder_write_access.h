#pragma once
// Whether this process can make files in a folder, asked before the program relies on it.

#include <filesystem>
#include <system_error>

namespace valnor::platform {

// Why no file can be made in the folder (a read-only drive, no permission, an unchangeable
// folder, no folder at all); no error when one can. Nothing is left in the folder.
std::error_code folder_write_error(const std::filesystem::path& folder) noexcept;

}  // namespace valnor::platform
