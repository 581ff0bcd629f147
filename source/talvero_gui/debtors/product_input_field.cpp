#include "talvero_gui/debtors/product_input_field.h"

#include "talvero_engine/book/book_lookups.h"
#include "talvero_engine/debtors/product_rows.h"
#include "talvero_gui/debtors/products_table.h"
#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/windows/modal_run.h"

namespace valnor {

Product_input_field::Product_input_field(int x, int y, int w, int h, const std::vector<Product>& products,
                                         Callback* callback, Fl_Widget* focus_owner)
    : Selection_input_field(x, y, w, h, callback),
      products_(products),
      focus_owner_(focus_owner ? focus_owner : this) {}

bool Product_input_field::check(const std::string& text) const {
  return find_product_by_shortcut(products_, text) != products_.end();
}

void Product_input_field::select() {
  const Product chosen = choose_product("Vælg vare", products_);
  // A cancelled window gives a default Product; any choice with an empty uuid or shortcut leaves
  // the text untouched and runs no callback.
  if (!chosen.uuid.empty() && !chosen.genvej.empty()) {
    set_text(chosen.genvej);
    do_callback();
  }
  // The focus goes back whether or not a product was chosen.
  focus_owner_->take_focus();
}

Product Product_input_field::product() const {
  const auto found = find_product_by_shortcut(products_, get_text());
  // When no shortcut matches, a default-constructed Product is returned.
  return found == products_.end() ? Product() : *found;
}

Product choose_product(const std::string& title, const std::vector<Product>& products) {
  // The rows live until the function returns, outlasting the window, which reaches them only
  // through the pointer in options.
  const Product_rows rows(products);
  Products_table_options options;
  options.rows = &rows;
  std::vector<Product> chosen;
  {
    const Modal_scope scope;
    Selection_window<Products_table> window(title, options, &chosen, Print_option{});
    run_modal(window);
  }
  return chosen.empty() ? Product() : chosen.front();
}

}  // namespace valnor
