#pragma once
// The body of the printout of a book's master data.

#include <string>

namespace valnor {

class Book;

// One line per fact, each ending in a line break, after an empty line: name, period, the
// time stamps of the last change, backup and remote copy, the debtor accounting with the
// next invoice number when it is on, and whether the book is closed and write-protected.
// The labels are padded to 29 characters, so every value starts in column 30.
std::string master_data_printout(const Book& book);

}  // namespace valnor
