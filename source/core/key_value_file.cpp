#include "core/key_value_file.h"

#include "core/csv.h"

namespace valnor {

void read_key_value_csv(std::istream& input, Key_values& entries) {
  // Read into a map of its own first, so that a damaged file leaves the caller's map as it was.
  Key_values read;
  csv::reader reader(input, false, csv::options{0, true});
  csv::Row row;
  while (reader.get_line(row))
    if (row.size() >= 2) read[row[0]] = std::move(row[1]);
  read.merge(entries);
  entries.swap(read);
}

void write_key_value_csv(std::ostream& output, const Key_values& entries) {
  csv::writer writer(output, csv::options{';', true});
  for (const auto& [key, value] : entries) {
    // An empty key sorts first and would be written as nothing, leaving line 1 to start with
    // the separator; the reader, which chooses the separator from line 1, could then take a
    // comma in the value for the separator and refuse the rest of the file. Quoted, line 1
    // splits only at ';'.
    if (key.empty()) output << "\"\"";
    writer.write_row({key, value});
  }
}

std::string key_value_or_empty(const Key_values& entries, const std::string& key) {
  const auto entry = entries.find(key);
  return entry != entries.end() ? entry->second : std::string();
}

}  // namespace valnor
