#pragma once
// The columns a row source names, read as a test compares them with what its view shows.

#include "core/row_source.h"

#include <span>
#include <string>
#include <vector>

namespace valnor::testing {

// Each column's heading as its upper and lower line, "moms-|kode", "|dato".
inline std::vector<std::string> headings_of(std::span<const Source_column> columns) {
  std::vector<std::string> headings;
  for (const Source_column& column : columns) headings.push_back(column.top + "|" + column.bottom);
  return headings;
}

// The lower heading lines of the columns that take the width the others leave.
inline std::vector<std::string> fitting_columns_of(std::span<const Source_column> columns) {
  std::vector<std::string> fitting;
  for (const Source_column& column : columns)
    if (column.width < 0) fitting.push_back(column.top + column.bottom);
  return fitting;
}

}  // namespace valnor::testing
