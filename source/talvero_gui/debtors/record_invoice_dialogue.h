#pragma once
// The dialogue in which the user records an invoice or credit note issued outside the
// program: its dates, customer and lines typed, the document itself attached as a voucher
// file, and the posting. It stays open after each posting, ready for the next.

#include "talvero_engine/invoicing/invoice_recording.h"
#include "talvero_gui/debtors/invoice_dialogue_base.h"

namespace valnor {

class Generic_input_field;
class View_host;

class Record_invoice_dialogue : public Invoice_dialogue_base {
public:
  // The book must outlive the dialogue, and the program's temporary folder must have been
  // made.
  explicit Record_invoice_dialogue(Book& book);

  void update_invoice() override;
  Invoice_draft& draft() override { return recording_.draft(); }

  // "Bogfør (F10)": checks, asks before an invoice without a voucher file, posts it with its
  // files, tells the user and clears the dialogue for the next. Any failure is shown, and the
  // dialogue keeps what was typed.
  void commit();
  // "Vis/tilføj/fjern bilagsfiler (F4)".
  void show_voucher_files();

  Generic_input_field& invoice_date_field() const { return *invoice_date_; }
  Generic_input_field& due_date_field() const { return *due_date_; }
  Daybook_vouchers& voucher_files() { return recording_.voucher_files(); }

private:
  void read_fields();
  void show_cleaned();
  Fl_Widget* header_field(Invoice_header_field field) const override;

  Invoice_recording recording_;
  Generic_input_field* invoice_date_ = nullptr;
  Generic_input_field* due_date_ = nullptr;
};

// The dialogue as the menu item "Bogfør eksisterende faktura/kreditnota" opens it on the
// host's book; an error that keeps it from opening is shown.
void run_record_invoice_dialogue(View_host& host);

}  // namespace valnor
