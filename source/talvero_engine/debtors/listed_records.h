#pragma once
// What the customer and product lists ask alike of the records behind their rows: the records
// a selection of rows stands for, and the row of a record by its uuid.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/checks.h"

namespace valnor::detail {

// Copies of the records of the rows first to last, both included; first = last + 1 gives none.
template <class Record>
std::vector<Record> records_of_rows(const std::vector<Record>& records, int first, int last,
                                    std::string_view function) {
  const int count = static_cast<int>(records.size());
  check_precondition(0 <= first && first <= last + 1 && last < count, function,
                     "0 <= first && first <= last + 1 && last < count");
  return {records.begin() + first, records.begin() + (last + 1)};
}

// The row of the first record whose uuid is exactly the given one; none for an empty uuid.
template <class Record>
std::optional<int> row_of_uuid(const std::vector<Record>& records, std::string Record::*uuid_field,
                               const std::string& uuid) {
  if (uuid.empty()) return std::nullopt;
  const auto found =
      std::find_if(records.begin(), records.end(), [&](const Record& record) { return record.*uuid_field == uuid; });
  if (found == records.end()) return std::nullopt;
  return static_cast<int>(found - records.begin());
}

}  // namespace valnor::detail
