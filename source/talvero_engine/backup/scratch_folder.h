#pragma once
// New folders for work in progress: unpacked archives, throw-away data folders.

#include <filesystem>
#include <string>

namespace valnor {

// A new folder with a random name inside the program's temporary folder, which must have
// been made (Temp_directory) before.
std::filesystem::path make_subdir();

// The absolute path of the newly made folder parent/<prefix><n> for the smallest n = 1, 2, ...
// that is not taken yet. Throws platform::File_system_error when a folder cannot be made.
std::filesystem::path make_numbered_folder(const std::filesystem::path& parent, const std::string& prefix);

}  // namespace valnor
