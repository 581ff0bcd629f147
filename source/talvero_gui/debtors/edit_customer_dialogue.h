#pragma once
// The dialogue in which the user types a new customer, changes one, or looks at one without
// changing it. It never changes the book: its caller stores the customer it accepted.

#include "talvero_engine/debtors/customer_form.h"
#include "talvero_engine/records/customer.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <array>
#include <optional>
#include <string>

class Fl_Button;

namespace valnor {

class Book;

class Edit_customer_dialogue : public Dialogue_window {
public:
  // The fields show the customer's texts (an empty customer for a new one). Only shown: the
  // fields are read-only, the customer's balance stands under them and "Luk (Esc)" is the
  // one button. The book must outlive the dialogue.
  Edit_customer_dialogue(const Book& book, const std::string& title, const Customer& customer, bool show_only);

  // "&Gem": the typed customer is accepted and the dialogue hides; or the first problem is
  // shown in the box "Talvero", the field at fault takes the focus, and the dialogue stays
  // open with nothing accepted.
  void save();
  // "Fortryd (Esc)" and "Luk (Esc)": hides with nothing accepted, as the window's close
  // control does.
  void cancel();

  // What "&Gem" accepted: the customer to store. None after a cancel, after the close control,
  // and after a refused "&Gem", whichever way the dialogue is then closed.
  const std::optional<Customer>& accepted() const { return accepted_; }

  Any_input_field& field(Customer_field which) const { return *fields_[static_cast<std::size_t>(which)]; }

  // The first field takes the keys as the dialogue comes on screen.
  void show() override;

private:
  const Book& book_;
  const Customer original_;
  std::array<Any_input_field*, customer_field_count> fields_{};
  std::optional<Customer> accepted_;
};

// Runs the dialogue modally and answers with the customer to store: none when the user
// cancelled or closed the window, and always none when only shown.
std::optional<Customer> run_edit_customer_dialogue(const Book& book, const std::string& title,
                                                   const Customer& customer, bool show_only);

}  // namespace valnor
