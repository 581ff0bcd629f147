#pragma once
// The columns that the engine's ledger rows define, given to the table widget that shows them.

#include "talvero_engine/ledger/column_definition.h"

#include <vector>

namespace valnor {

class Expanding_input_table;

// Heading, alignment and width of each column in turn; a column of negative width shares the
// room the others leave. The heading row is two lines high whether or not a heading has two
// lines, so the rows stay in place when the columns change. More definitions than the table
// has columns is a broken contract. Once, on a new table.
void lay_out_columns(Expanding_input_table& table, const std::vector<Column_definition>& columns);

}  // namespace valnor
