#include "talvero_gui/debtors/new_invoice_dialogue.h"

#include "core/logging.h"
#include "core/os_open_file.h"
#include "book_printing/invoice_document.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_gui/debtors/customer_display_and_input.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <exception>
#include <utility>

namespace valnor {

New_invoice_dialogue::New_invoice_dialogue(Book& book, const Installation& installation,
                                           std::function<Simple_date()> today)
    : Invoice_dialogue_base(book, "Ny faktura/kreditnota"),
      installation_(installation),
      issue_(book, std::move(today)) {
  const Ui_style& style = ui_style();
  Place place;
  build_header(place);
  caption(place, "Dato");
  date_ = create<White_label>(&place, style.width_10, style.widget_height, "");
  place.next_row(style.row_height);
  caption(place, "att.");
  attention_ = create<Any_input_field>(&place, style.width_40, style.widget_height, &update_call());
  place.next_row(style.row_height);
  caption(place, "Forfaldsdato");
  due_date_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_10, style.widget_height, &update_call());
  place.next_row(style.row_height);
  caption(place, "Kundens ref.");
  reference_ = create<Any_input_field>(&place, style.width_40, style.widget_height, &update_call());
  place.next_row(style.row_height);
  build_lines_and_totals(place, hold_callback([this] { show_voucher_files(); }),
                         &hold_callback([this] { preview(); }), true, hold_callback([this] { commit(); }));
  end();

  show_cleaned();
  update_invoice();
}

void New_invoice_dialogue::show_cleaned() {
  show_header();
  const Invoice_draft& invoice = draft();
  set_label_text(*date_, invoice.invoice_date.to_iso_text());
  due_date_->set_text(invoice.due_date.to_iso_text());
  attention_->set_text(invoice.attention);
  reference_->set_text(invoice.reference);
}

void New_invoice_dialogue::read_fields() {
  read_header();
  Invoice_draft& invoice = draft();
  refresh_input_field(due_date_);
  invoice.due_date = date_from_field(due_date_);
  invoice.attention = attention_->get_text();
  invoice.reference = reference_->get_text();
}

bool New_invoice_dialogue::recalculate() {
  try {
    issue_.update_invoice();
  } catch (const std::exception& error) {
    calculation_failed(error);
    return false;
  }
  show_totals(true);
  return true;
}

void New_invoice_dialogue::update_invoice() {
  read_fields();
  recalculate();
}

std::filesystem::path New_invoice_dialogue::document(const Invoice_draft& invoice, bool is_preview) {
  try {
    return generate_invoice(book_, installation_.invoice_templates_folder(), invoice, is_preview, &ask);
  } catch (const std::exception& error) {
    show_exception_error("generering af faktura mislykkedes", error);
    return {};
  }
}

void New_invoice_dialogue::preview() {
  read_fields();
  if (!recalculate()) return;
  const std::filesystem::path path = document(draft(), true);
  if (!path.empty() && !os_open_file(path))
    logging::log_error() << "New_invoice_dialogue::preview: the preview was not opened: " << path.string();
}

void New_invoice_dialogue::commit() {
  read_fields();
  const Invoice_issue_seams seams{
      &ask, [](const std::string& title, const std::filesystem::path& start) { return choose_folder(title, start); },
      [this](const Invoice_draft& invoice) { return document(invoice, false); }};
  Invoice_issue_report report;
  try {
    report = issue_.commit(seams);
  } catch (const std::exception& error) {
    commit_failed(error);
    return;
  }
  if (!report.copy_error.empty()) show_error("Fejl ved kopiering af pdf-fil til valgte folder", report.copy_error);
  show_program_information(report.information);
  show_cleaned();
  update_invoice();
  customer_field().take_focus();
}

void New_invoice_dialogue::show_voucher_files() { run_voucher_files_dialogue(issue_.voucher_files()); }

void run_new_invoice_dialogue(View_host& host, std::function<Simple_date()> today) {
  try {
    const Modal_scope scope;
    New_invoice_dialogue dialogue(host.book(), host.installation(), std::move(today));
    run_modal(dialogue);
  } catch (const std::exception& error) {
    show_exception_error("Ny faktura/kreditnota kunne ikke åbnes", error);
  }
}

}  // namespace valnor
