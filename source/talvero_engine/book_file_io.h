#pragma once
// Reading and writing one data file of a book folder through its checksum, with the messages
// that name the file's role for the user; and the test that a record survives the file.

#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "core/csv.h"

namespace valnor::detail {

// Why a record, written as this row, would not come back unchanged from the file: "" when it
// would, that is when same() holds for the row as the reader gives it back; otherwise the
// first field that the file cannot hold as it is, named by its column header, or a general
// reason.
std::string storage_problem(const csv::Row& row, const csv::Row& header, const csv::options& how,
                            const std::function<bool(const csv::Row&)>& same);

// Opens the file only when its ".checksum" matches (a missing one is refused) and hands the
// stream to read. Any failure throws std::runtime_error
// "Fejl ved læsning af fil med <role>, \"<path>\":\n<reason>".
void load_book_file(const std::filesystem::path& path, std::string_view role,
                    const std::function<void(std::istream&)>& read);

// Lets write fill a new version of the file and puts it in place with its checksum only when
// everything was written; otherwise the previous file and checksum stay as they were. Any
// failure is logged and thrown as std::runtime_error
// "Fejl ved skrivning af <role> til filen \"<path>\": <reason>".
void save_book_file(const std::filesystem::path& path, std::string_view role,
                    const std::function<void(std::ostream&)>& write);

}  // namespace valnor::detail
