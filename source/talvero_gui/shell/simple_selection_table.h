#pragma once
// A list of texts to pick one from: the book list of the main window, and the lists the
// commands ask the user to choose from.

#include "ui_toolkit/selection/selection_table_base.h"

#include <string>
#include <vector>

namespace valnor {

struct Simple_selection_options {
  // The texts, in the order the list shows them; copied by the table.
  const std::vector<std::string>* texts = nullptr;
  // The row the cursor starts on; one outside the list counts as the first.
  int start_row = 0;
  // Typing a letter moves to the first text that starts with it.
  bool type_ahead = false;
  // Several rows at once can be selected, with Shift and the mouse or the arrow keys.
  bool several_rows = false;
};

// One column as wide as the table, no headings; one whole row is chosen, and with the option
// several rows can be selected.
class Simple_selection_table : public Selection_table_base {
public:
  using Options = Simple_selection_options;

  Simple_selection_table(int x, int y, int w, int h, const Options& options);

  // The text of the cursor row; "" when there is none.
  std::string get_result() const;
  // Whether there is a cursor row.
  bool result_valid() override;

  void draw_non_edit_cell(int row, int column, int x, int y, int w, int h) override;
};

}  // namespace valnor
