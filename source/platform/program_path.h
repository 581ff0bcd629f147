#pragma once
// Where the running program's own file is, whatever name it was started under.

#include <filesystem>

namespace valnor::platform {

// The absolute path of the program file, taken from the kernel rather than from argv[0],
// which a shell or a symbolic link may have given as anything. Throws
// std::filesystem::filesystem_error when the kernel does not tell.
std::filesystem::path program_path();

}  // namespace valnor::platform
