#pragma once
// The folder that voucher files are copied out to, chosen by the user.

#include <filesystem>

namespace valnor {

class Talvero_user_files;

// Asks for the folder, starting in the one remembered as "kopi_bilag"; empty when the user
// cancels. Remembering the chosen folder is the export's own business.
std::filesystem::path choose_voucher_export_folder(const Talvero_user_files& settings);

}  // namespace valnor
