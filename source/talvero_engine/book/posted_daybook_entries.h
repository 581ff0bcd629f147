#pragma once
// The file "bogførte_kladdeposter.csv", which keeps every posted daybook line of a book with
// the note of who posted it and when.

#include <istream>
#include <ostream>
#include <vector>

#include "talvero_engine/book/posted_daybook_entry.h"

namespace valnor {

// Replaces the entries with the rows after the header: the eight daybook columns and the
// author text, a missing column read as empty; an empty line is skipped. CSV errors pass
// through; a stream gone bad throws std::runtime_error "Læsefejl".
void read_posted_daybook_entries(std::istream& input, std::vector<Posted_daybook_entry>& entries);

// The header, then one row per entry in order. Throws std::runtime_error "Skrivefejl" after
// a row that left the stream failed.
void write_posted_daybook_entries(std::ostream& output, const std::vector<Posted_daybook_entry>& entries);

}  // namespace valnor
