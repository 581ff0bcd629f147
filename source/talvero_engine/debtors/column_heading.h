#pragma once
// The heading of a column of the debtor views' tables, kept beside the rows that fill the
// column so that the two cannot disagree.

#include <string_view>

namespace valnor {

// A one-line heading has only its bottom line; "forfalds-" over "dato" has both.
struct Column_heading {
  std::string_view top;
  std::string_view bottom;

  friend bool operator==(const Column_heading&, const Column_heading&) = default;
};

}  // namespace valnor
