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
  // The fields show the line. Book and products must outlive the dialogue.
  Invoice_item_dialogue(const std::string& title, const Book& book, const std::vector<Product>& products,
                        bool allow_text_line, const Invoice_item& item);

  // What each field's change does to the line, then what the fields show.
  void product_changed();
  void text_changed();
  void quantity_changed();
  void unit_price_changed();
  void price_changed();
  // "&Gem": a line that may be saved is accepted and the dialogue hides; otherwise the box
  // "Fejl i fakturapost" says why, and the dialogue stays.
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

private:
  // Shows the line as the editor has it now.
  void show_fields();
  // A text typed into the field that has the focus is reported only as the focus leaves;
  // "&Gem" by its key takes it first.
  void take_pending_changes();
  // Runs a change; a quantity or price past what a book can store is shown and leaves the
  // line without an amount.
  template <class Change>
  void change(Change&& what);

  Invoice_item_editor editor_;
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
                               bool allow_text_line, Invoice_item& item);

}  // namespace valnor
