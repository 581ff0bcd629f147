#pragma once
// New numbered folders for work in progress: unpacked archives, the folders of a restore.

#include <filesystem>
#include <string>

namespace valnor {

// The absolute path of the newly made folder parent/<prefix><n> for the smallest n = 1, 2, ...
// that is not taken yet. Throws platform::File_system_error when a folder cannot be made.
std::filesystem::path make_numbered_folder(const std::filesystem::path& parent, const std::string& prefix);

}  // namespace valnor
