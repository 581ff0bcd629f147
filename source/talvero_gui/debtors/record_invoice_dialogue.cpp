/*
 * Builds the dialogue that records an existing invoice, with the base's header, two date fields
 * and the lines and totals, around an Invoice_recording that holds the draft. Every field change
 * calls update_invoice, which reads the fields into the draft, recalculates and shows the totals.
 * Commit reads the fields again and posts, then refills the fields from the draft and recalculates
 * for the next invoice. run_record_invoice_dialogue checks the book before building and shows any
 * exception from building or running.
 */
#include "talvero_gui/debtors/record_invoice_dialogue.h"

#include "talvero_gui/debtors/customer_display_and_input.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <exception>
#include <string>

namespace valnor {

namespace {

// An unset date shows as an empty field.
std::string date_field_text(const Simple_date& date) { return date.is_valid() ? date.to_iso_text() : std::string(); }

}  // namespace

Record_invoice_dialogue::Record_invoice_dialogue(Book& book)
    : Invoice_dialogue_base(book, "Bogfør eksisterende faktura/kreditnota"), recording_(book) {
  const Ui_style& style = ui_style();
  Place place;
  build_header(place);
  caption(place, "Dato");
  invoice_date_ =
      create<Interpreted_input_field<Simple_date>>(&place, style.width_10, style.widget_height, &update_call());
  place.next_row(style.row_height);
  caption(place, "Forfaldsdato");
  due_date_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_10, style.widget_height, &update_call());
  place.next_row(style.row_height);
  build_lines_and_totals(place, hold_callback([this] { show_voucher_files(); }), nullptr, false,
                         hold_callback([this] { commit(); }));
  end();

  // The fields are filled from the draft before update_invoice reads them back into it.
  show_cleaned();
  update_invoice();
}

void Record_invoice_dialogue::show_cleaned() {
  show_header();
  invoice_date_->set_text(date_field_text(draft().invoice_date));
  due_date_->set_text(date_field_text(draft().due_date));
}

void Record_invoice_dialogue::read_fields() {
  read_header();
  Invoice_draft& invoice = draft();
  // The fields are refreshed before their dates are read.
  refresh_input_field(invoice_date_);
  refresh_input_field(due_date_);
  invoice.invoice_date = date_from_field(invoice_date_);
  invoice.due_date = date_from_field(due_date_);
}

void Record_invoice_dialogue::update_invoice() {
  read_fields();
  try {
    recording_.update_invoice();
  } catch (const std::exception& error) {
    calculation_failed(error);
    // On a failed calculation the totals are left as they were.
    return;
  }
  // The totals are told whether the invoice date is valid.
  show_totals(draft().invoice_date.is_valid());
}

void Record_invoice_dialogue::commit() {
  read_fields();
  std::string information;
  try {
    // ask lets the recording put its questions to the user before it posts.
    information = recording_.commit(&ask);
  } catch (const std::exception& error) {
    commit_failed(error);
    // Returning here skips show_cleaned, so what was typed stays in the fields.
    return;
  }
  show_program_information(information);
  show_cleaned();
  update_invoice();
  customer_field().take_focus();
}

void Record_invoice_dialogue::show_voucher_files() { run_voucher_files_dialogue(recording_.voucher_files()); }

Fl_Widget* Record_invoice_dialogue::header_field(Invoice_header_field field) const {
  // The two date fields belong to this dialogue; every other header field comes from the base.
  if (field == Invoice_header_field::invoice_date) return invoice_date_;
  if (field == Invoice_header_field::due_date) return due_date_;
  return Invoice_dialogue_base::header_field(field);
}

void run_record_invoice_dialogue(View_host& host) {
  // When the book does not allow the dialogue, nothing opens and nothing is shown here.
  if (!invoice_dialogue_may_open(host.book())) return;
  try {
    // The scope is made before the dialogue and so is destroyed after it.
    const Modal_scope scope;
    Record_invoice_dialogue dialogue(host.book());
    run_modal(dialogue);
  } catch (const std::exception& error) {
    show_exception_error("Bogfør eksisterende faktura/kreditnota kunne ikke åbnes", error);
  }
}

}  // namespace valnor
