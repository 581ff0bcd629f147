/*
 * Puts a Product_input_field in as the input of a display-and-input field. The inner field reports
 * each change through do_callback_call and has this as its focus owner, so after the product list
 * the focus returns to the outer field.
 */
#include "talvero_gui/debtors/product_display_and_input.h"

#include "talvero_gui/debtors/product_input_field.h"
#include "ui_toolkit/widgets/widget_factory.h"

namespace valnor {

Product_display_and_input::Product_display_and_input(int x, int y, int w, int h,
                                                     const std::vector<Product>& products, Callback* owner_callback)
    : Display_and_input_field_base(x, y, w, h, owner_callback) {
  field_ = add_widget<Product_input_field>(x, y, w, h, products, &do_callback_call, this);
  set_input(field_);
  end();
}

Product Product_display_and_input::product() const { return field_->product(); }

std::string Product_display_and_input::label_text() const { return field_->product().genvej; }

}  // namespace valnor
