#pragma once
// The common part of the two dialogues that bring an invoice or credit note into the book:
// the one the program issues and the one issued elsewhere. It shows the invoice's number, the
// customer, the lines with their operations and the totals, asks before an invoice that is
// not posted is thrown away, and lets the questions of the engine's checks reach the user.
// The invoice itself (its draft, checks and posting) is the engine's; a derived dialogue
// holds it and builds the rows between the customer and the lines.

#include "talvero_engine/invoicing/invoice_checks.h"
#include "talvero_engine/invoicing/invoice_draft.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

class Fl_Check_Button;
class Fl_Widget;

namespace valnor {

class Book;
class Customer_display_and_input;
class Daybook_vouchers;
class Invoice_item_table;
struct Place;
class White_label;

class Invoice_dialogue_base : public Dialogue_window {
public:
  // The title is "Talvero - <book> - " and the words. The derived dialogue builds the
  // widgets with the builders below and then calls end().
  Invoice_dialogue_base(Book& book, const std::string& words);

  // Reads the fields into the invoice, calculates it and shows the totals. A calculation that
  // fails is shown in the box "Fakturaen kunne ikke behandles"; the dialogue keeps what was
  // typed, without totals, for the user to mend.
  virtual void update_invoice() = 0;
  // The invoice being written.
  virtual Invoice_draft& draft() = 0;

  // The line operations: "Tilføj post (F3)", and "&Redigér", "Ryk &op" and "Sle&t" of the
  // table's menu, which act only while exactly one line is selected. The line dialogue
  // refuses a line that the invoice cannot be calculated with, so the invoice stays as it was.
  void add_line();
  void edit_line();
  void delete_line();
  void move_line_up();

  // Escape and the close box: an invoice with a customer or a line is thrown away only when
  // the user says so.
  void hide() override;

  Customer_display_and_input& customer_field() const { return *customer_; }
  Fl_Check_Button& credit_note_button() const { return *credit_note_; }
  Invoice_item_table& line_table() const { return *table_; }
  const White_label& number_display() const { return *number_; }
  // "Momspligtigt beløb", "Moms", "Momsfrit beløb" and "Total".
  const White_label& total_display(int index) const { return *totals_[static_cast<std::size_t>(index)]; }

  // The customer field takes the keys as the dialogue comes on screen.
  void show() override;

protected:
  // The questions of the engine's checks, each in a question box whose Escape button says no.
  static bool ask(const Invoice_question& question);
  // "Talvero - <book> - " and the words.
  std::string title(const std::string& words) const;

  // "Nummer" with the note and "KREDITNOTA", then "Kunde"; both recalculate when they change.
  void build_header(Place& place);
  // The lines' table over what is left above the rows under it, the buttons (F3, F4 and,
  // when given, F8), the totals with their captions (and, when asked, the note on how the
  // lines are changed), and "Bogfør (F10)".
  void build_lines_and_totals(Place& place, Callback& voucher_files, Callback* preview, bool with_note,
                              Callback& commit);
  // A caption at the left of a row.
  void caption(Place& place, const char* text) const;
  // Recalculates when a field changes.
  Callback& update_call() const { return *update_call_; }

  // The number, the credit-note mark and the customer of the invoice shown in their fields.
  void show_header();
  // The credit-note mark and the customer taken from their fields, the lines shown anew.
  void read_header();
  // The calculation's four totals, or none.
  void show_totals(bool shown);
  // Shows the failed calculation; the keyboard goes back to where it was.
  void calculation_failed(const std::exception& error);
  // "Fejl ved bogføring af fakturaen" or of the credit note; the totals are shown anew, blank
  // when the calculation failed. The field a refusal of the header names takes the keyboard,
  // else the customer field does.
  void commit_failed(const std::exception& error);
  // The widget where a part of the header is mended; null where the dialogue has none.
  virtual Fl_Widget* header_field(Invoice_header_field field) const;
  // The widget takes the keyboard, or the customer field when it is not one of this dialogue.
  void give_focus_back(Fl_Widget* widget);
  // The voucher files attached to the invoice, under its number.
  void run_voucher_files_dialogue(Daybook_vouchers& files);

  Book& book_;
  // The products as the dialogue was opened.
  const std::vector<Product> products_;

private:
  Callback* update_call_ = nullptr;
  White_label* number_ = nullptr;
  Fl_Check_Button* credit_note_ = nullptr;
  Customer_display_and_input* customer_ = nullptr;
  Invoice_item_table* table_ = nullptr;
  std::array<White_label*, 4> totals_{};
};

// Said before an invoice dialogue opens: a book that takes no invoices (write-protected, or
// closed without the allowance) is refused in a box, and a closed book that takes them is
// told of what becomes of its invoices. False when the dialogue must not open.
bool invoice_dialogue_may_open(Book& book);

}  // namespace valnor
