/*
 * Wraps a customer input in the display-and-input base: the inner field's changes go through
 * do_callback, which turns a text naming a customer into that customer's name before the base
 * updates the label and runs the owner's callback.
 */
#include "talvero_gui/debtors/customer_display_and_input.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/customer_field.h"
#include "talvero_gui/debtors/customer_input_field.h"
#include "ui_toolkit/widgets/widget_factory.h"

namespace valnor {

Customer_display_and_input::Customer_display_and_input(int x, int y, int w, int h, const Book& book,
                                                       Callback* owner_callback)
    : Display_and_input_field_base(x, y, w, h, owner_callback), book_(book) {
  // The inner field reports to this wrapper's own call, not straight to the owner.
  field_ = add_widget<Customer_input_field>(x, y, w, h, book, &do_callback_call, this);
  set_input(field_);
  end();
}

Customer Customer_display_and_input::get_customer() const { return field_->get_customer(); }

void Customer_display_and_input::do_callback() {
  field_->set_text(customer_field_text(book_.customers(), field_->get_text()));
  Display_and_input_field_base::do_callback();
}

std::string Customer_display_and_input::label_text() const {
  return customer_field_text(book_.customers(), field_->get_text());
}

}  // namespace valnor
