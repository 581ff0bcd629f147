#pragma once
// A folder of the current user's alone inside a folder that everybody can write to.

#include <filesystem>
#include <string>

namespace valnor::platform {

// Makes parent/name with mode 0700, or takes it over when it is already there as a real folder
// owned by this user (its mode is then narrowed to 0700). Anybody may create names in /tmp
// first, so a symbolic link, a file or another user's folder in its place is refused with a
// std::runtime_error in Danish.
std::filesystem::path make_private_folder(const std::filesystem::path& parent, const std::string& name);

}  // namespace valnor::platform
