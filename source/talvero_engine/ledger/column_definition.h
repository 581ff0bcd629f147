#pragma once
// How a ledger table's column is headed and laid out, as the headless code that fills the
// table decides it and the view hands it to its table widget.

#include "core/row_source.h"

#include <string>

namespace valnor {

struct Column_definition {
  // A heading of one line leaves the lower line empty; on paper and in copied text the two
  // lines are joined by a blank.
  std::string upper_heading;
  std::string lower_heading;
  Cell_alignment alignment = Cell_alignment::left;
  // In digit widths; a negative width marks a column that takes a share of the width the
  // others leave, never less than the absolute value.
  int width = 0;

  friend bool operator==(const Column_definition&, const Column_definition&) = default;
};

}  // namespace valnor
