#pragma once
// Reading and writing one checksum-protected data file of a book folder, with the file's role
// in every error, so that each record file needs only its stream reader and writer.

#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <string_view>

namespace valnor {

// Writes the file and its checksum in one step: on any failure the previous pair stays as it
// was, and std::runtime_error "Fejl ved skrivning af <role> til filen \"<path>\": <reason>"
// is logged and thrown. A file that cannot be made gives the reason "filen kunne ikke oprettes".
void write_book_file(const std::filesystem::path& path, std::string_view role,
                     const std::function<void(std::ostream&)>& write);

// Reads the file after checking it against its checksum, which must exist. Any failure throws
// std::runtime_error "Fejl ved læsning af fil med <role>, \"<path>\":\n<reason>".
void read_book_file(const std::filesystem::path& path, std::string_view role,
                    const std::function<void(std::istream&)>& read);

}  // namespace valnor
