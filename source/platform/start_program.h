#pragma once
// Starts another program beside this one, without a shell and without waiting for it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace valnor::platform {

// Starts `program` (looked up in PATH) with the arguments, each passed as it is, in the working
// folder (the current one when empty). Returns once the program has started; a background thread
// waits for it to end, so it never lingers as a zombie, and then calls `on_exit` (when set) on
// that thread with its exit status (128 + the signal number when a signal ended it).
// Throws std::system_error when the program cannot be started.
void start_program(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& working_folder, std::function<void(int exit_status)> on_exit);

}  // namespace valnor::platform
