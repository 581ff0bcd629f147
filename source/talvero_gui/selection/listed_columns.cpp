/*
 * Gives each column of a table its heading from an engine function and its alignment and width
 * from a look table, matched index by index.
 */
#include "talvero_gui/selection/listed_columns.h"

#include "core/checks.h"

#include <string>

namespace valnor {

void set_listed_columns(Printable_table_base& table, Column_heading (*heading)(int column),
                        std::span<const Column_look> looks) {
  // Looks are indexed by column, so at least one per column is required; any extra looks are
  // ignored.
  check_precondition(static_cast<int>(looks.size()) >= table.number_columns(), "set_listed_columns",
                     "looks.size() >= table.number_columns()");
  for (int column = 0; column < table.number_columns(); ++column) {
    const Column_heading text = heading(column);
    const Column_look& look = looks[static_cast<std::size_t>(column)];
    // The width passes through column_chars, so a kind that fits itself keeps its negative sign.
    table.set_column_data(column, std::string(text.top), std::string(text.bottom), look.alignment,
                          column_chars(look.width), nullptr);
  }
}

}  // namespace valnor
