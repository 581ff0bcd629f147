#pragma once
// Reading and writing one checksum-protected data file of a book folder, with the file's role
// in every error, so that each record file needs only its stream reader and writer; and the
// test that a record, written as a row, reads back unchanged.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/csv.h"

namespace valnor {

// Writes the file and its checksum in one step: on any failure the previous pair stays as it
// was, and an error is logged and thrown: "Fejl ved skrivning af <role> til filen \"<path>\"".
// When the disk refused it, that is platform::Durable_file::write_failed, the reason in Danish
// on a line of its own below ("\nDer er ikke mere plads på drevet."), and a file that cannot be
// made adds ": filen kunne ikke oprettes" before it; otherwise std::runtime_error, followed by
// ": " and the writer's error.
// An unfinished change of the folder is finished first; inside an open Book_folder_change
// the file is only staged.
void write_book_file(const std::filesystem::path& path, std::string_view role,
                     const std::function<void(std::ostream&)>& write);

// Reads the file after checking it against its checksum, which must exist. Any failure throws
// std::runtime_error "Fejl ved læsning af fil med <role>, \"<path>\":\n<reason>".
void read_book_file(const std::filesystem::path& path, std::string_view role,
                    const std::function<void(std::istream&)>& read);

// The same, reading the file only once: its bytes go to consume block by block, and then an
// empty block at its end, while they are checked against the checksum; an error of consume
// comes out only once the checksum has vouched for the file.
void read_book_file_in_one_pass(const std::filesystem::path& path, std::string_view role,
                                const std::function<void(std::string_view block)>& consume);

// Reads a file that has no checksum, one the installation ships, with the same message as
// read_book_file; a file that does not open gives the reason "filen kunne ikke åbnes".
void read_unprotected_file(const std::filesystem::path& path, std::string_view role,
                           const std::function<void(std::istream&)>& read);

// Why a row would not come back unchanged from a file written as how.
struct Row_storage_problem {
  // The first field that the file cannot hold as it is; none when the row as a whole is at fault.
  std::optional<std::size_t> field;
  // Empty when the row reads back as written.
  std::string reason;
};

// The first field's problem, else the problem of the row as a whole, else none.
Row_storage_problem row_storage_problem(const csv::Row& row, const csv::options& how);

// Why a record, written as this row, would not come back unchanged from the file: "" when it
// would, that is when same() holds for the row as the reader gives it back; otherwise the
// first field that the file cannot hold as it is, named by its column header, or a general
// reason.
std::string record_storage_problem(const csv::Row& row, const csv::Row& header, const csv::options& how,
                                   const std::function<bool(const csv::Row&)>& same);

}  // namespace valnor
