/*
 * Keeps the posted daybook lines as CSV rows, each made of a daybook entry's own columns followed
 * by one more column that holds the author text of the posting that took the line.
 */
#include "talvero_engine/book/posted_daybook_entries.h"

#include <stdexcept>

#include "core/csv.h"

namespace valnor {

void read_posted_daybook_entries(std::istream& input, std::vector<Posted_daybook_entry>& entries) {
  entries.clear();
  csv::reader reader(input, true, csv::options{0, true});
  csv::Row row;
  while (reader.get_line(row)) {
    if (row.empty()) continue;
    // The daybook columns take indexes 0 to 7, so the author text is field 8; a row that stops
    // before it gets an empty author text.
    entries.push_back(Posted_daybook_entry{daybook_entry_from_row(row), csv::field_or_empty(row, 8)});
  }
  if (input.bad()) throw std::runtime_error("Læsefejl");
}

void write_posted_daybook_entries(std::ostream& output, const std::vector<Posted_daybook_entry>& entries) {
  csv::Row header = daybook_header();
  // This extra heading stands above the field the reader takes at index 8.
  header.push_back("bogført");
  csv::writer writer(output, header, csv::options{';', true});
  for (const Posted_daybook_entry& entry : entries) {
    csv::Row row = daybook_entry_to_row(entry);
    row.push_back(entry.bogfoert);
    writer.write_row(row);
    if (!output) throw std::runtime_error("Skrivefejl");
  }
}

}  // namespace valnor
