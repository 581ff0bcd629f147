#pragma once
// The dialogue in which one line of an invoice is written: a product chosen by shortcut, its
// text, and the quantity, unit price or price that give the line's amount. The rules are the
// engine's Invoice_item_editor; the dialogue shows what each change leads to.

#include "talvero_engine/invoicing/invoice_item_editor.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <string>
#include <vector>

class Fl_Button;

namespace valnor {

class Any_input_field;
class Book;
class Generic_input_field;
class Label;
class Product_display_and_input;
class White_label;

class Invoice_item_dialogue : public Dialogue_window {
public:
  // The fields show the line; the check, when given, is the invoice's test of the line
  // before it is saved. Book and products must outlive the dialogue.
  Invoice_item_dialogue(const std::string& title, const Book& book, const std::vector<Product>& products,
                        bool allow_text_line, const Invoice_item& item, Invoice_line_check check = {});

  // What each field's change does to the line, then what the fields show; false when the
  // change was refused.
  bool product_changed();
  bool text_changed();
  bool quantity_changed();
  bool unit_price_changed();
  bool price_changed();
  // "&Gem": a line that may be saved is accepted and the dialogue hides; otherwise the box
  // "Fejl i fakturapost" says why, the dialogue stays, and the field the refusal names has
  // the keyboard. One press is refused once, also when the field it takes the keyboard from
  // refused what was typed there as it let go.
  void accept();

  // The edited line after "&Gem"; an empty line after any other way out.
  Invoice_item result() const { return editor_.result(); }

  Product_display_and_input& product_field() const { return *product_; }
  Any_input_field& text_field() const { return *text_; }
  const White_label& account_display() const { return *account_; }
  Generic_input_field& quantity_field() const { return *quantity_; }
  const Label& unit_display() const { return *unit_; }
  Generic_input_field& unit_price_field() const { return *unit_price_; }
  Generic_input_field& price_field() const { return *price_; }

  // The product field takes the keys as the dialogue comes on screen.
  void show() override;
  // Each key and each click that reaches the dialogue is an attempt of its own (see accept).
  int handle(int event) override;

private:
  // Shows the line as the editor has it now.
  void show_fields();
  // A text typed into the field that has the focus is reported only as the focus leaves;
  // "&Gem" by its key takes it first. False when one of them was refused.
  bool take_pending_changes();
  // Runs the change of a field's text. A refusal is shown, the text stays in the field for
  // the user to mend, and the field keeps the keyboard; false then.
  template <class Change>
  bool change(Generic_input_field& field, Change&& what);
  // The box "Fejl i fakturapost", after which the field it names has the keyboard.
  void refused(const Invoice_item_error& error);
  Generic_input_field& field_of(Invoice_item_field field) const;

  Invoice_item_editor editor_;
  // The refusals shown, and how many had been when the key or click being handled came.
  int refusals_ = 0;
  int refusals_before_event_ = 0;
  Product_display_and_input* product_ = nullptr;
  Any_input_field* text_ = nullptr;
  White_label* account_ = nullptr;
  Generic_input_field* quantity_ = nullptr;
  Label* unit_ = nullptr;
  Generic_input_field* unit_price_ = nullptr;
  Generic_input_field* price_ = nullptr;
};

// Runs the dialogue modally on a copy of the line and puts the result in the line: the edited
// line after "&Gem", an empty line after any other way out.
void run_invoice_item_dialogue(const std::string& title, const Book& book, const std::vector<Product>& products,
                               bool allow_text_line, Invoice_item& item, Invoice_line_check check = {});

}  // namespace valnor
