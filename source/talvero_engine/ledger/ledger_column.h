#pragma once
// A column of a ledger table as the table shows, copies and prints it.

#include "core/row_source.h"

#include <string>
#include <vector>

namespace valnor {

struct Ledger_column {
  // A heading of two lines is top over bottom; one of a single line stands in bottom, so that
  // it lines up with the second lines of the others.
  std::string top;
  std::string bottom;
  Cell_alignment alignment = Cell_alignment::left;
  // In digit widths on screen and in characters on paper; negative for a column that takes a
  // share of the room the others leave, never less than the absolute value.
  int width = 0;

  friend bool operator==(const Ledger_column&, const Ledger_column&) = default;
};

// A column of a table's column set, with the kind of cell it shows.
template <class Kind>
struct Ledger_column_spec {
  Kind kind;
  Ledger_column column;
};

template <class Kind>
std::vector<Ledger_column> ledger_columns(const std::vector<Ledger_column_spec<Kind>>& specs) {
  std::vector<Ledger_column> columns;
  columns.reserve(specs.size());
  for (const Ledger_column_spec<Kind>& spec : specs) columns.push_back(spec.column);
  return columns;
}

}  // namespace valnor
