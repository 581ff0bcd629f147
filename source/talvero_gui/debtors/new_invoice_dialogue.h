#pragma once
// The dialogue in which the user writes a new invoice or credit note and issues it: a KLADDE
// preview as a PDF, then the posting with the final PDF as the invoice's voucher file and a
// copy in a folder of the user's. It stays open after each posting, ready for the next.

#include "talvero_engine/invoicing/invoice_issue.h"
#include "talvero_gui/debtors/invoice_dialogue_base.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace valnor {

class Any_input_field;
class Generic_input_field;
class Installation;
class View_host;

class New_invoice_dialogue : public Invoice_dialogue_base {
public:
  // Dated today by the clock. The book and the installation must outlive the dialogue, and
  // the program's temporary folder must have been made.
  New_invoice_dialogue(Book& book, const Installation& installation,
                       std::function<Simple_date()> today = &Simple_date::today);

  void update_invoice() override;
  Invoice_draft& draft() override { return issue_.draft(); }

  // "Vis fakturakladde (F8)": the document marked KLADDE, opened in the desktop's program.
  // When no program shows it the user is told where it is, while the draft is still the
  // invoice on screen: a notice that comes during a posting waits for its outcome, and one
  // that comes after the invoice was posted, or the dialogue closed, is only logged.
  void preview();
  // "Bogfør (F10)": checks, asks for the copy's folder, writes the document and posts it with
  // the attached voucher files, copies it into the folder, tells the user and clears the
  // dialogue for the next invoice. Any failure before the posting stands is shown, and the
  // dialogue keeps what was typed.
  void commit();
  // "Vis/tilføj/fjern bilagsfiler (F4)".
  void show_voucher_files();

  const White_label& date_display() const { return *date_; }
  Any_input_field& attention_field() const { return *attention_; }
  Generic_input_field& due_date_field() const { return *due_date_; }
  Any_input_field& reference_field() const { return *reference_; }
  Daybook_vouchers& voucher_files() { return issue_.voucher_files(); }

private:
  void read_fields();
  // Recalculates; false when the calculation failed and the dialogue closed.
  bool recalculate();
  // The invoice as the engine left it after a posting: the next number, today, nothing else.
  void show_cleaned();
  // Writes the document, or shows why it could not: an empty path then.
  std::filesystem::path document(const Invoice_draft& invoice, bool is_preview, const Confirm& confirm);
  Fl_Widget* header_field(Invoice_header_field field) const override;

  // The previews of the invoice on screen, which a posting ends.
  struct Previews;

  const Installation& installation_;
  Invoice_issue issue_;
  std::shared_ptr<Previews> previews_;
  White_label* date_ = nullptr;
  Any_input_field* attention_ = nullptr;
  Generic_input_field* due_date_ = nullptr;
  Any_input_field* reference_ = nullptr;
};

// The dialogue as the menu item "Ny faktura/kreditnota" opens it on the host's book; an
// error that keeps it from opening is shown.
void run_new_invoice_dialogue(View_host& host, std::function<Simple_date()> today = &Simple_date::today);

}  // namespace valnor
