#pragma once
// The column sets of the ledger tables, each column with the kind of cell it shows.

#include "core/row_source.h"

#include <string>
#include <vector>

namespace valnor {

// A column of a table's column set, with the kind of cell it shows.
template <class Kind>
struct Ledger_column_spec {
  Kind kind;
  Source_column column;
};

template <class Kind>
std::vector<Source_column> ledger_columns(const std::vector<Ledger_column_spec<Kind>>& specs) {
  std::vector<Source_column> columns;
  columns.reserve(specs.size());
  for (const Ledger_column_spec<Kind>& spec : specs) columns.push_back(spec.column);
  return columns;
}

}  // namespace valnor
