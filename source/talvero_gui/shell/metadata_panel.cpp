/*
 * Builds the master-data view of the open book and keeps its widgets in step with stored_, a copy
 * of the editable values read from the book. The constructor lays out the fields row by row, wires
 * every input to changed_handler, and then calls refresh, which writes stored_ into the widgets
 * and sets the buttons. changed_handler compares edited_values() with stored_ to decide whether
 * undo and save are active. save_handler applies the edited values to the book and reads stored_
 * back from the book, both after success and after a refusal. Undoing is refresh itself, which
 * overwrites whatever was typed.
 */
#include "talvero_gui/shell/metadata_panel.h"

#include "core/logging.h"
#include "printing/page_formatter.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/book_lookups.h"
#include "talvero_engine/book/master_data_printout.h"
#include "talvero_gui/shell/field_changes.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "talvero_gui/shell/view_host.h"
#include "talvero_gui/shell/view_titles.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dialogues/print_dialogue.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <exception>

namespace valnor {

// stored_ can be built from book_ in the initializer list because book_ is declared before stored_
// and so is bound first.
Metadata_panel::Metadata_panel(View_host& host)
    : host_(host),
      book_(host.book()),
      stored_(Editable_master_data::from_book(book_)) {
  // Each callback is held by the panel and passed to widgets by address. The undo button gets
  // refresh itself, so undoing means writing stored_ back into the widgets.
  Callback& refresh_call = hold_callback([this] { refresh(); });
  Callback& save_call = hold_callback([this] { save_handler(); });
  Callback& changed_call = hold_callback([this] { changed_handler(); });
  logging::log_debug() << "Metadata_panel ctor";
  const Ui_style& style = ui_style();
  Place place;
  auto* group = create<Button_group>(&place, inner_area().w, inner_area().h);
  place = Place();
  create<Label>(&place, style.width_25, style.widget_height, "Regnskabsnavn", one_line_alignment);
  name_field_ = create<Any_input_field>(&place, style.width_50, style.widget_height, &changed_call);
  place.next_row(style.row_height);
  create<Label>(&place, style.width_25, style.widget_height, "Startdato", one_line_alignment);
  start_field_ =
      create<Interpreted_input_field<Simple_date>>(&place, style.width_10b, style.widget_height, &changed_call);
  place.next_row(style.row_height);
  create<Label>(&place, style.width_25, style.widget_height, "Slutdato", one_line_alignment);
  end_field_ =
      create<Interpreted_input_field<Simple_date>>(&place, style.width_10b, style.widget_height, &changed_call);
  place.next_row(style.row_height);
  last_update_ = create<Label>(&place, style.width_50, style.widget_height, "", one_line_alignment);
  place.next_row(style.row_height);
  last_backup_ = create<Label>(&place, style.width_50, style.widget_height, "", one_line_alignment);
  place.next_row(style.row_height);
  last_remote_copy_ = create<Label>(&place, style.width_50, style.widget_height, "", one_line_alignment);
  place.next_row(style.row_height);
  // The debtor rows exist only for a book that uses debtor accounting. Otherwise
  // invoice_number_field_ stays null, and every later use tests it first.
  if (book_.debtor_accounting_is_used()) {
    create<Label>(&place, 2 * style.width_50, style.widget_height,
                  "Debitorregnskab benyttes, samlekonto er " + account_number_and_name(book_.get_debtor_account()),
                  one_line_alignment);
    place.next_row(style.row_height);
    create<Label>(&place, style.width_25, style.widget_height, "Næste fakturanummer", one_line_alignment);
    invoice_number_field_ = create<Interpreted_input_field<Invoice_number>>(&place, style.width_15,
                                                                            style.widget_height, &changed_call);
    create<Label>(&place, style.width_50, style.widget_height, "(eventuelle kreditnotaer bruger samme nummerserie)",
                  one_line_alignment);
    place.next_row(style.row_height);
  }
  if (book_.closed()) {
    create<Label>(&place, style.width_50, style.widget_height, "Regnskabet er afsluttet", one_line_alignment);
    place.next_row(style.row_height);
  }
  write_protected_ = create<FLButton<Fl_Check_Button>>(&place, style.width_50, style.widget_height,
                                                       "Regnskabet er skrivebeskyttet", &changed_call, 0);
  place.next_row(style.row_height);
  undo_button_ = create<Button>(&place, style.width_25, style.widget_height, "Fortr&yd ændringer", &refresh_call);
  save_button_ = create<Button>(&place, style.width_25, style.widget_height, "&Gem ændringer", &save_call);
  // The group ends before the panel does, and as the resizable child it takes up any change of the
  // panel's size.
  group->end();
  resizable(group);
  end();
  // The text fields report each change, so the buttons follow the typing. The invoice field does
  // so only when it was made.
  report_every_change(*name_field_);
  report_every_change(*start_field_);
  report_every_change(*end_field_);
  if (invoice_number_field_) report_every_change(*invoice_number_field_);
  // Fills the widgets and sets the buttons' first state from the comparison with stored_.
  refresh();
}

void Metadata_panel::focus_when_shown() { name_field_->take_focus(); }

// The editable values come from stored_, not from the book, so this also serves as the undo
// action. The three time stamps cannot be edited and are read from the book each time.
void Metadata_panel::refresh() {
  name_field_->set_text(stored_.name);
  start_field_->set_text(date_text(stored_.start_date));
  end_field_->set_text(date_text(stored_.end_date));
  if (invoice_number_field_) invoice_number_field_->set_text(stored_.next_invoice_number.to_text());
  const Book_metadata& metadata = book_.metadata();
  last_update_->copy_label(("Senest opdateret: " + metadata.last_update()).c_str());
  last_backup_->copy_label(("Senest sikkerhedskopieret: " + metadata.last_backup()).c_str());
  last_remote_copy_->copy_label(("Senest fjernsikkerhedskopieret: " + metadata.remote_copied_if_current()).c_str());
  write_protected_->value(stored_.write_protected ? 1 : 0);
  changed_handler();
  redraw();
}

// Reads every widget into a new value set, which changed_handler compares with stored_ and
// save_handler applies to the book.
Editable_master_data Metadata_panel::edited_values() const {
  Editable_master_data values;
  values.name = name_field_->get_text();
  values.start_date = date_from_field(start_field_);
  values.end_date = date_from_field(end_field_);
  // Without debtor accounting the number is not shown and cannot change.
  values.next_invoice_number = invoice_number_field_ ? Invoice_number(invoice_number_field_->get_text())
                                                     : stored_.next_invoice_number;
  values.write_protected = write_protected_->value() != 0;
  return values;
}

void Metadata_panel::changed_handler() {
  refresh_unless_typing(start_field_);
  refresh_unless_typing(end_field_);
  if (invoice_number_field_) refresh_unless_typing(invoice_number_field_);
  const Editable_master_data edited = edited_values();
  // When the widgets equal stored_ there is nothing to undo or save, whether or not the values are
  // complete.
  if (edited == stored_) {
    undo_button_->deactivate();
    save_button_->deactivate();
    return;
  }
  undo_button_->activate();
  // Undo is active for any difference, save only for complete input. A cleared name field, for
  // example, turns undo on and save off.
  const bool complete = !edited.name.empty() && edited.start_date.is_valid() && edited.end_date.is_valid() &&
                        (!invoice_number_field_ || edited.next_invoice_number.is_valid());
  if (complete)
    save_button_->activate();
  else
    save_button_->deactivate();
}

void Metadata_panel::save_handler() {
  try {
    // apply receives the confirmation as a function that returns true only when the second answer
    // is chosen, so the question is asked only if apply calls it.
    edited_values().apply(stored_, book_, [] {
      return ask_question("Du er i gang med at ophæve skrivebeskyttelsen af regnskabet\n"
                          "Er du helt sikker på, det er meningen?",
                          "Nej! (Esc)", "Ja, &fjern skrivebeskyttelsen") == 2;
    });
    // stored_ is read back from the book rather than copied from the edited values, so the widgets
    // show what the book actually kept.
    stored_ = Editable_master_data::from_book(book_);
    refresh();
  } catch (const std::exception& error) {
    show_exception_error("Fejl ved ændring af stamdata", error);
    // The changes before the refusal stand: they are the stored values now, and the typed
    // values stay to be corrected.
    stored_ = Editable_master_data::from_book(book_);
    // changed_handler is used rather than refresh, so the typed values stay and the buttons
    // compare them with the new stored_.
    changed_handler();
  }
  // A new name stands in the title at once, also when a later change was refused.
  if (const std::optional<std::string> title = view_title(Now_showing_type::metadata, book_.name()))
    host_.set_title(*title);
}

void Metadata_panel::print() {
  // A book that is not valid gives nothing to print.
  if (!book_.is_valid()) return;
  run_guarded({"Fejl ved udskrift"}, [this] {
    const std::unique_ptr<Text_printer> printer = run_print_dialogue(ui_style().print_line_chars);
    // A cancelled dialogue, or a printer that is not good, ends the print silently.
    if (!printer || !printer->good()) return;
    {
      Page_formatter formatter(*printer);
      formatter.add_heading("Stamdata");
      formatter.add_heading(book_.name());
      formatter << master_data_printout(book_);
    }
    printer->finish();
  });
}

void install_metadata_view() {
  install_view(Now_showing_type::metadata, [](View_host& host) -> Panel* { return new Metadata_panel(host); });
}

}  // namespace valnor
