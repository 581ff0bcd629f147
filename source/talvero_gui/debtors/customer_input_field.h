#pragma once
// The input of a customer: a customer's shortcut or name, whatever the letter case and the
// blanks around it, with F2 and its "..." button opening the list of the book's customers.

#include "talvero_engine/records/customer.h"
#include "ui_toolkit/fields/selection_input_field.h"

#include <string>

namespace valnor {

class Book;

class Customer_input_field : public Selection_input_field {
public:
  // The book must outlive the field. The focus owner takes the focus back after the list was
  // shown: the field itself when null, else the field it is the input of.
  Customer_input_field(int x, int y, int w, int h, const Book& book, Callback* callback,
                       Fl_Widget* focus_owner = nullptr);

  // Whether the text names a customer; the empty text names none.
  bool check(const std::string& text) const override;
  // The list of all customers, by shortcut: a chosen customer's name becomes the text and the
  // callback runs; cancelling leaves the text as it was.
  void select() override;

  // The customer the text names; an empty customer when it names none.
  Customer get_customer() const;

private:
  const Book& book_;
  Fl_Widget* focus_owner_;
};

// The customer selection window over all the book's customers, ordered by shortcut, with the
// title (empty for none): the chosen customer, or an empty one when the user cancelled or the
// book has none. A list that cannot be computed is shown in an error box and chooses none.
Customer choose_customer(const std::string& title, const Book& book);

}  // namespace valnor
