#pragma once
// A voucher file is shown as a copy of its own, never where the book keeps it, so that a
// viewer can neither change the stored file nor hold it open while the book moves it.

#include <filesystem>
#include <functional>
#include <string_view>

namespace valnor {

// Writes a file to the target it is given.
using Copy_voucher_file = std::function<void(const std::filesystem::path& target)>;

// Makes a new folder with a random name under the program's temporary folder, has copy
// write the file there under name, and opens that copy with os_open_file; returns the
// copy's path. A name that is not one usable file name is refused as voucher_file_in_folder
// refuses it. A failed copy throws and takes its folder away again; a viewer that cannot be
// started is only logged, since the user can do nothing about it here.
std::filesystem::path open_voucher_copy(std::string_view name, const Copy_voucher_file& copy);

}  // namespace valnor
