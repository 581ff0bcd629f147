#pragma once
// Moving a file or folder to a new name only when nothing has that name yet.

#include <filesystem>

namespace valnor::platform {

// Renames source to target in one step, on one file system. Whatever is at target already,
// even an empty folder, stays as it is, and so does source: the move then throws
// std::filesystem::filesystem_error ("rename", both paths) whose code() is
// std::errc::file_exists. Every other failure throws the same type with the system's reason.
void move_without_replacing(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace valnor::platform
