#pragma once
// What the two voucher lists of a book share: the folder beside the list, made on demand, and
// the list file, read row by row and written through its checksum.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>

#include "core/csv.h"

namespace valnor {

// Makes the folder when it is missing, durably, since files will be listed in it. A failure throws std::runtime_error
// "<folder_noun> \"<folder>\" kunne ikke oprettes: <reason>".
void create_voucher_folder(const std::filesystem::path& folder, std::string_view folder_noun);

// Reads the list after checking it against its checksum (a failure there is thrown as it is)
// and hands every row after the header that is not empty, with its line number, to read_row.
// What read_row throws becomes std::runtime_error "Fejl i <list_name> linje <n>: <reason>";
// a list that cannot be read to its end throws "Læsefejl, <list_name>, fil \"<list_file>\"".
void read_voucher_list(const std::filesystem::path& list_file, std::string_view list_name,
                       const std::function<void(const csv::Row& row, int line_number)>& read_row);

// Lets write fill a new version of the list, which replaces the list and its checksum only
// when everything was written. An unfinished change of the book folder is finished first. A
// list that cannot be made throws std::runtime_error
// "<file_noun> \"<list_file>\" kunne ikke oprettes"; one the disk refused throws
// platform::Durable_file::write_failed "Fejl ved skrivning af filen \"<list_file>\"". Both
// add the reason in Danish on a line of its own. Any other error of write passes as it is.
void write_voucher_list(const std::filesystem::path& list_file, std::string_view file_noun,
                        const std::function<void(std::ostream&)>& write);

}  // namespace valnor
