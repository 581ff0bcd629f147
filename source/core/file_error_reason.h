#pragma once
// Why the operating system refused a file operation, in words a user of the program reads.

#include <string>
#include <system_error>

namespace valnor {

// One Danish sentence for the reasons a user can do something about (a full disk, a missing
// folder, no permission, ...); for any other reason the system's error number; empty when there
// is no reason, as for a failure the program found itself.
std::string file_error_reason(const std::error_code& reason);

}  // namespace valnor
