/*
 * Builds a modal window with one label and one input per customer field, filled from the
 * customer's form texts. save() hands the typed texts to check_customer_form, which answers with a
 * problem or a customer. Only a customer is kept in accepted_, which the dialogue's caller reads
 * after run_modal returns; cancel() clears it.
 */
#include "talvero_gui/debtors/edit_customer_dialogue.h"

#include "talvero_engine/book/book.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <variant>

namespace valnor {

Edit_customer_dialogue::Edit_customer_dialogue(const Book& book, const std::string& title, const Customer& customer,
                                               bool show_only)
    : Dialogue_window(ui_style().dialogue_width, 15 * ui_style().row_height, true, title, -1.0),
      book_(book),
      original_(customer) {
  const Ui_style& style = ui_style();
  // The inputs take the width left after the label column and the gap between them.
  const int input_width = inner_area().w - style.width_15 - style.gap;
  const Customer_form texts = customer_form(customer);
  Place place;
  // Labels, inputs and texts share the same index, so customer_field_labels, fields_ and the form
  // must list the fields in the same order.
  for (std::size_t i = 0; i < customer_field_count; ++i) {
    create<Label>(&place, style.width_15, style.widget_height, std::string(customer_field_labels[i]),
                  one_line_alignment);
    fields_[i] = create<Any_input_field>(&place, input_width, style.widget_height, nullptr);
    fields_[i]->set_text(texts[i]);
    fields_[i]->set_read_only(show_only);
    place.next_row(style.row_height);
  }
  // Held once and used by both branches, since either one needs a cancel button.
  Callback& cancel_call = hold_callback([this] { cancel(); });
  if (show_only) {
    // Only a shown customer gets its balance, read from the book by its identity; a new customer
    // has none to show.
    create<Label>(&place, inner_area().w, style.widget_height,
                  customer_balance_label(book.get_customer_balance(customer.internal_uuid)), one_line_alignment);
    place.next_row(style.row_height);
    create<Cancel_button>(&place, style.width_15, style.widget_height, "Luk (Esc)", &cancel_call);
  } else {
    // An empty row separates the inputs from "&Gem" and the cancel button.
    place.next_row(style.row_height);
    create<Button>(&place, style.width_15, style.widget_height, "&Gem", &hold_callback([this] { save(); }));
    create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
  }
  end();
}

void Edit_customer_dialogue::show() {
  Dialogue_window::show();
  // The window has to be shown before a field inside it can take the focus.
  fields_.front()->take_focus();
}

void Edit_customer_dialogue::save() {
  Customer_form typed;
  for (std::size_t i = 0; i < customer_field_count; ++i) typed[i] = fields_[i]->get_text();
  const Customer_form_outcome outcome = check_customer_form(book_.customers(), original_, typed);
  // A refused form leaves accepted_ as it was and keeps the dialogue open, with the focus on the
  // field the problem names.
  if (const auto* problem = std::get_if<Customer_form_problem>(&outcome)) {
    show_program_information(problem->message);
    field(problem->field).take_focus();
    return;
  }
  // Set only after a clean check, immediately before hiding, so a caller only ever sees a customer
  // that passed check_customer_form.
  accepted_ = std::get<Customer>(outcome);
  hide();
}

void Edit_customer_dialogue::cancel() {
  accepted_.reset();
  hide();
}

std::optional<Customer> run_edit_customer_dialogue(const Book& book, const std::string& title,
                                                   const Customer& customer, bool show_only) {
  // The dialogue lives on the stack, so accepted() is copied out before the dialogue is destroyed
  // at the end of the function.
  const Modal_scope scope;
  Edit_customer_dialogue dialogue(book, title, customer, show_only);
  run_modal(dialogue);
  return dialogue.accepted();
}

}  // namespace valnor
