#pragma once
// The list of products: the products view's table, with editing and deleting in its context
// menu unless the book is write-protected, and the list of the product selection window. Its
// rows are the engine's product list, in the Danish order of the shortcuts.

#include "talvero_engine/debtors/product_rows.h"
#include "ui_toolkit/selection/selection_table_base.h"
#include "ui_toolkit/windows/callbacks.h"

#include <string>
#include <vector>

namespace valnor {

struct Products_table_options {
  // The rows first shown; they must outlive the table or the next update. Null: none.
  const Product_rows* rows = nullptr;
  // Nothing that changes a product is offered.
  bool read_only = true;
  // The actions of the context menu; each must outlive the table, and one that is null is
  // not offered.
  Callback* edit = nullptr;
  Callback* delete_selected = nullptr;
  // multi_row in the products view, where several products are deleted at once; single_row
  // in the selection window.
  Expanding_input_table::Style style = Expanding_input_table::Style::single_row;
};

class Products_table : public Selection_table_base {
public:
  using Options = Products_table_options;

  // Typing a letter moves to the first product whose shortcut starts with it; "genvej" takes
  // the width the other columns leave. The cursor starts on the first row.
  Products_table(int x, int y, int w, int h, const Options& options);

  // Shows the rows, with the cursor on the product of this identity (the first row when there
  // is none). The rows are as options.rows.
  void update(const Product_rows* rows, const std::string& focus_uuid);

  // Copies of the products of the selected rows, in row order; none without rows.
  std::vector<Product> selected_products() const;
  std::vector<Product> get_result() const { return selected_products(); }

  // "&Redigér vare" and "&Slet vare" unless read-only, then "Kopiér" and "Kopiér alt".
  std::vector<Fl_Menu_Item> context_menu_items(int row, int column, int kind,
                                               const Table_selection& selection) override;

private:
  Options options_;
};

}  // namespace valnor
