/*
 * Reads the kernel's /proc/self/exe link to find the running program's file.
 */
#include "platform/program_path.h"

namespace valnor::platform {

std::filesystem::path program_path() { return std::filesystem::read_symlink("/proc/self/exe"); }

}  // namespace valnor::platform
