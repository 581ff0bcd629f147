#pragma once
// The chart of accounts of another book of the data folder, read while no one else uses it.

#include "talvero_engine/records/chart_of_accounts.h"

#include <string>

namespace valnor {

class Talvero_user_files;

// Reads the named book's "kontoplan.csv" through its checksum while holding the book's lock,
// which is released again at once. Throws std::runtime_error "Regnskabet '<name>' kunne ikke
// åbnes - det er i brug" when the book is in use (the open book itself included), and the
// reading errors, which name the file.
Chart_of_accounts read_other_book_chart(Talvero_user_files& user_files, const std::string& name);

}  // namespace valnor
