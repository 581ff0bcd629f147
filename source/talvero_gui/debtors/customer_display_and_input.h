#pragma once
// The field in which a view names one customer: at rest the customer's name in a white label,
// while it has the focus an input for a shortcut or a name with F2 and "..." opening the list
// of customers. A typed text that names a customer turns into the customer's name.
//
// The customer account sheet and the invoice dialogues build it with
// create<Customer_display_and_input>(&place, w, h, book, &owner_callback) and read
// get_customer() in the owner's callback, which runs after every change of the text.

#include "talvero_gui/debtors/display_and_input_field_base.h"
#include "talvero_engine/records/customer.h"

#include <string>

namespace valnor {

class Book;
class Customer_input_field;

class Customer_display_and_input : public Display_and_input_field_base {
public:
  // The book must outlive the field.
  Customer_display_and_input(int x, int y, int w, int h, const Book& book, Callback* owner_callback);

  // The customer the text names by shortcut or name, letter case and surrounding blanks
  // aside; an empty customer when it names none.
  Customer get_customer() const;

  // A text that names a customer becomes the customer's name; a text that names none is
  // kept as typed. Then the label, then the owner's callback.
  void do_callback() override;

  Customer_input_field& customer_input() const { return *field_; }

protected:
  // The customer's name, or the text as typed when it names none.
  std::string label_text() const override;

private:
  const Book& book_;
  Customer_input_field* field_ = nullptr;
};

}  // namespace valnor
