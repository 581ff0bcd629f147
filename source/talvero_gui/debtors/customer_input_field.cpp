/*
 * Lets the user give a customer by typing a name or shortcut, checked against the book's
 * customers, or by picking one from a modal list opened through select(). choose_customer builds
 * the rows of the book's customers, runs a Customer_table in a selection window and answers with
 * the first chosen customer. A successful pick writes that customer's name into the field and runs
 * its callback.
 */
#include "talvero_gui/debtors/customer_input_field.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/customer_rows.h"
#include "talvero_gui/debtors/customer_table.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/selection/selection_window.h"
#include "ui_toolkit/windows/modal_run.h"

#include <exception>
#include <memory>
#include <vector>

namespace valnor {

Customer_input_field::Customer_input_field(int x, int y, int w, int h, const Book& book, Callback* callback,
                                           Fl_Widget* focus_owner)
    : Selection_input_field(x, y, w, h, callback), book_(book), focus_owner_(focus_owner ? focus_owner : this) {}

bool Customer_input_field::check(const std::string& text) const {
  return book_.customers().name_or_shortcut_exists(text);
}

void Customer_input_field::select() {
  const Customer chosen = choose_customer({}, book_);
  if (chosen.is_valid()) {
    set_text(chosen.navn);
    do_callback();
  }
  // Runs whether or not a customer was chosen, because the modal window took the focus away from
  // the field.
  focus_owner_->take_focus();
}

Customer Customer_input_field::get_customer() const { return book_.customers().get_by_name_or_shortcut(get_text()); }

Customer choose_customer(const std::string& title, const Book& book) {
  std::unique_ptr<Customer_rows> rows;
  try {
    // The second argument false builds the short set of columns, which matches a Customer_table
    // made with show_all left at false.
    rows = std::make_unique<Customer_rows>(book, false);
  } catch (const std::exception& error) {
    show_program_error(std::string("Fejl ved visning af kunder:\n") + error.what());
    return {};
  }
  Customer_table_options options;
  options.rows = rows.get();
  std::vector<Customer> chosen;
  {
    const Modal_scope scope;
    Selection_window<Customer_table> window(title, options, &chosen, Print_option{});
    run_modal(window);
  }
  return chosen.empty() ? Customer() : chosen.front();
}

}  // namespace valnor
