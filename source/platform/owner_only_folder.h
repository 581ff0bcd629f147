#pragma once
// Folders that only their owner may enter: the user's books are financial data.

#include <filesystem>

namespace valnor::platform {

// Makes the folder with mode 0700; its parent must exist. A folder already there is left as
// it is. Anything else throws std::filesystem::filesystem_error with the system's reason.
void create_owner_only_folder(const std::filesystem::path& folder);

}  // namespace valnor::platform
