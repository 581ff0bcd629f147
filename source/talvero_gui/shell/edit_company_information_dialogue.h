#pragma once
// The dialogue that edits a book's fixed invoice data ("firma.csv"): the business's name,
// addresses, bank account, FI creditor number, usual payment term and standard greeting.

#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <array>
#include <string>

namespace valnor {

class Book;

class Edit_company_information_dialogue : public Dialogue_window {
public:
  // The fields show the book's company information; the payment term shows the term it
  // reads as (14 when none is stored). The result, when given, becomes false now and true
  // once the data are saved, or when the dialogue is cancelled while the stored data hold
  // every value an invoice needs.
  Edit_company_information_dialogue(Book& book, bool* result);

  // "&Gem": the fields become the book's company information. An invalid payment term, a
  // missing required value or a write error is shown in the error box "fejl ved opdatering
  // af fakturaskabelon", and the dialogue stays open with what was typed.
  void save_handler();
  // "Fortryd (Esc)": closes; nothing is stored.
  void cancel_handler();

  // The field of a key of the company information ("firmanavn", "respit" ...).
  Any_input_field& field(const std::string& key);
  Fl_Check_Button& use_fi_code() { return *use_fi_code_; }

private:
  // Key and field, in the order the dialogue shows them.
  struct Keyed_field {
    const char* key;
    Any_input_field* field;
  };

  Book& book_;
  bool* result_;
  std::array<Keyed_field, 12> fields_{};
  FLButton<Fl_Check_Button>* use_fi_code_ = nullptr;
};

}  // namespace valnor
