#pragma once
// The field in which an invoice line names its product: at rest the product's shortcut in a
// white label, while it has the focus an input for the shortcut with F2 and "..." opening the
// list of products.
//
// The invoice-line dialogue builds it with create<Product_display_and_input>(&place, w, h,
// book.products(), &owner_callback) and reads product() in the owner's callback, which runs
// after every change of the text.

#include "talvero_gui/debtors/display_and_input_field_base.h"
#include "talvero_engine/records/product.h"

#include <string>
#include <vector>

namespace valnor {

class Product_input_field;

class Product_display_and_input : public Display_and_input_field_base {
public:
  // The products must outlive the field.
  Product_display_and_input(int x, int y, int w, int h, const std::vector<Product>& products,
                            Callback* owner_callback);

  // The first product with exactly the text as its shortcut; a default product when none.
  Product product() const;

  Product_input_field& product_input() const { return *field_; }

protected:
  // The product's shortcut; empty when the text names none.
  std::string label_text() const override;

private:
  Product_input_field* field_ = nullptr;
};

}  // namespace valnor
