/*
 * Parses clipboard text with the clipboard's CSV dialect, collecting each row the reader yields,
 * in order.
 */
#include "ui_toolkit/tables/clipboard_text.h"

#include <sstream>

namespace valnor {

std::vector<csv::Row> read_clipboard_text(const std::string& text) {
  std::istringstream input(text);
  csv::reader reader(input, false, clipboard_csv);
  std::vector<csv::Row> rows;
  csv::Row row;
  while (reader.get_line(row)) rows.push_back(row);
  return rows;
}

}  // namespace valnor
