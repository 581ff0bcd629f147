#pragma once
// The master-data view ("Stamdata") of the open book: its name, period, time stamps, debtor
// accounting and write protection. The name, the period, the next invoice number and the
// write protection can be changed, all at once with "&Gem ændringer"; the view prints the
// master data.

#include "talvero_engine/book/editable_master_data.h"
#include "talvero_gui/shell/field_changes.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/windows/panel.h"

namespace valnor {

class Book;
class View_host;

class Metadata_panel : public Panel {
public:
  // On the host's book, which outlives the panel.
  explicit Metadata_panel(View_host& host);

  // The stored values into the widgets, the time stamps anew from the book.
  void refresh();
  // After every change of a widget: "Fortr&yd ændringer" is active while the widgets differ
  // from the stored values, "&Gem ændringer" while they also hold a name, two dates and,
  // with debtor accounting, an invoice number.
  void changed_handler();
  // The edited values to the book in their order (Editable_master_data::apply); then the
  // view shows what the book holds, and the window's title the book's name. A refusal is
  // shown in the error box "Fejl ved ændring af stamdata", and the widgets keep what was
  // typed.
  void save_handler();
  // The name field, where the user starts.
  void focus_when_shown() override;
  // Through the print dialogue, under the headings "Stamdata" and the book's name.
  void print() override;

  Any_input_field& name_field() { return *name_field_; }
  Interpreted_input_field<Simple_date>& start_field() { return *start_field_; }
  Interpreted_input_field<Simple_date>& end_field() { return *end_field_; }
  // Null without debtor accounting.
  Interpreted_input_field<Invoice_number>* invoice_number_field() { return invoice_number_field_; }
  Fl_Check_Button& write_protected() { return *write_protected_; }
  Button& undo_button() { return *undo_button_; }
  Button& save_button() { return *save_button_; }

private:
  Editable_master_data edited_values() const;

  View_host& host_;
  Book& book_;
  Editable_master_data stored_;
  Any_input_field* name_field_ = nullptr;
  Interpreted_input_field<Simple_date>* start_field_ = nullptr;
  Interpreted_input_field<Simple_date>* end_field_ = nullptr;
  Label* last_update_ = nullptr;
  Label* last_backup_ = nullptr;
  Label* last_remote_copy_ = nullptr;
  Interpreted_input_field<Invoice_number>* invoice_number_field_ = nullptr;
  FLButton<Fl_Check_Button>* write_protected_ = nullptr;
  Button* undo_button_ = nullptr;
  Button* save_button_ = nullptr;
};

// Makes show_metadata build a Metadata_panel.
void install_metadata_view();

}  // namespace valnor
