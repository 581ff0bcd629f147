#pragma once
// The input of a product: a product's shortcut exactly as it is stored, letter case
// included, with F2 and its "..." button opening the list of the products.

#include "talvero_engine/records/product.h"
#include "ui_toolkit/fields/selection_input_field.h"

#include <string>
#include <vector>

namespace valnor {

class Product_input_field : public Selection_input_field {
public:
  // The products (the book's) must outlive the field. The focus owner takes the focus back
  // after the list was shown: the field itself when null, else the field it is the input of.
  Product_input_field(int x, int y, int w, int h, const std::vector<Product>& products, Callback* callback,
                      Fl_Widget* focus_owner = nullptr);

  // Whether a product has exactly this shortcut.
  bool check(const std::string& text) const override;
  // The list "Vælg vare" of the products, by shortcut: a chosen product's shortcut becomes the
  // text and the callback runs; cancelling leaves the text as it was.
  void select() override;

  // The first product with exactly the text as its shortcut; a default product when none.
  Product product() const;

private:
  const std::vector<Product>& products_;
  Fl_Widget* focus_owner_;
};

// The product selection window over the products, ordered by shortcut, with the title: the
// chosen product, or a default one when the user cancelled or there are none.
Product choose_product(const std::string& title, const std::vector<Product>& products);

}  // namespace valnor
