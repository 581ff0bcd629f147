#pragma once
// The columns of a chart of accounts' rows, as the chart view and the choice of accounts from
// a standard chart show them.

namespace valnor {

class Expanding_input_table;

// Headings, widths and alignment of the first columns of Chart_of_accounts_rows, as many as
// the table has; the name takes the width the others leave.
void set_chart_of_accounts_columns(Expanding_input_table& table);

}  // namespace valnor
