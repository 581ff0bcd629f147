#pragma once
// The base of the views' read-only tables: an Expanding_input_table under its own name.

#include "ui_toolkit/tables/expanding_input_table.h"

namespace valnor {

class General_display_table : public Expanding_input_table {
public:
  using Expanding_input_table::Expanding_input_table;
};

}  // namespace valnor
